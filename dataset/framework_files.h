// Placing a framework beside a dataset, so that `Rurirud -p=DIR` edits it with that framework.
#pragma once

#include <string>
#include <vector>

namespace rurirud {

// The files that make up the framework whose template is `template_path`:
// the template itself and, when it exists, its objective table beside it
// (NAME.xml gives NAME.objectives.tsv).
std::vector<std::string> FrameworkFiles(const std::string& template_path);

// Copies the framework of `template_path` into `directory` under the names
// the program looks for there: ".template.xml" and
// ".template.objectives.tsv". A file already there with the same bytes is
// left alone; one with other bytes is not replaced and nothing is copied.
// Each file is written beside its final name and renamed into place, so a
// reader never sees half a framework file. Gives "" or what went wrong,
// naming the file; `created`, when given, receives the files this call
// added, so that a caller whose next step fails can take them away again.
std::string PlaceFrameworkBeside(const std::string& template_path, const std::string& directory,
                                 std::vector<std::string>* created = nullptr);

// The folder part of `path` ("." when it has none).
std::string DirectoryOf(const std::string& path);

}  // namespace rurirud
