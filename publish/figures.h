// Stage two, continued: every graphic points at a file the output can show.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace rurirud::publish {

// Finds each graphic once, copies it into one folder of the output (a
// PostScript graphic is converted to PNG, which browsers and FOP show) and
// tells each page what to write in its place. Safe to share between threads.
class FigurePlacer {
 public:
  // `search` lists the folders a graphic name is looked up in, in order;
  // `target` is the folder the graphics are copied into; `reference_prefix`
  // is what a page writes before a copied file's name ("figures/", or an
  // absolute path for FO).
  FigurePlacer(std::vector<std::string> search, std::string target, std::string reference_prefix);

  // What to write for the graphic named `fileref`; empty when it was not found
  // or could not be copied (the reason is kept for the warning).
  std::string Place(const std::string& fileref);

  // "NAME: not found beside the documents, the dataset or in the working folder", ...
  std::vector<std::string> Problems() const;

 private:
  std::string Copy(const std::string& source, const std::string& fileref);

  std::vector<std::string> search_;
  std::string target_;
  std::string prefix_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> placed_;  // fileref -> reference ("" when missing)
  std::map<std::string, std::string> problems_;
  std::map<std::string, int> used_names_;
};

// Rewrites the fileref of every graphic and imagedata element of `doc`
// through `placer`. A graphic that cannot be shown becomes a short text
// naming it (the warning says why). Gives the number of graphics that could not be shown.
int PlaceFigures(xmlDoc* doc, FigurePlacer& placer);

}  // namespace rurirud::publish
