/*
 * Checks DocBook documents, and turns them into HTML, by running external programs and returning a
 * string: empty for success, otherwise a report of what went wrong. ValidateDocbookDirectory
 * gathers file names and passes each path to ValidateDocbookFile, which picks the SGML or the XML
 * validator from the file's ending or the start of its text. Report decides between pass and fail
 * for both validators.
 */
#include "tests/support/docbook_validation.h"

#include <dirent.h>

#include <algorithm>
#include <vector>

#include "tests/support/test_files.h"

namespace rurirud::testing {

namespace {

const char* const kSgmlCatalogs[] = {
    "/usr/share/sgml/docbook/dtd/3.1/catalog",
    "/usr/share/sgml/entities/sgml-iso-entities-8879.1986/catalog",
};

bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

std::string Report(const RunResult& run, const std::string& what) {
  // Status 0 is not enough: output on standard error, even a mere warning, makes the run a
  // failure.
  if (run.status == 0 && run.err.empty()) return "";
  return what + " (status " + std::to_string(run.status) + "):\n" + run.err + run.out;
}

std::string ValidateSgml(const std::string& path) {
  std::vector<std::string> argv{"/usr/bin/onsgmls", "-s"};
  for (const char* catalog : kSgmlCatalogs) {
    argv.push_back("-c");
    argv.push_back(catalog);
  }
  argv.push_back(path);
  return Report(RunProgram(argv), "onsgmls -s " + path);
}

// No catalog of ours: the system catalog (/etc/xml/catalog) must resolve
// the document's own system identifier, or --nonet makes the check fail.
std::string ValidateXml(const std::string& path) {
  // env -u removes XML_CATALOG_FILES for the child, so a value set around the tests cannot
  // redirect the catalog lookup.
  RunResult run = RunProgram(
      {"/usr/bin/env", "-u", "XML_CATALOG_FILES", "/usr/bin/xmllint", "--valid", "--noout", "--nonet", path});
  return Report(run, "xmllint --valid --noout --nonet " + path);
}

const char kHtmlStylesheet[] = "/usr/share/xml/docbook/stylesheet/docbook-xsl/html/docbook.xsl";

}  // namespace

std::string RenderDocbookHtml(const std::string& path, const std::string& html_path) {
  if (!FileExists(kHtmlStylesheet)) return std::string("no stylesheet ") + kHtmlStylesheet + " (docbook-xsl)\n";
  RunResult run = RunProgram({"/usr/bin/env", "-u", "XML_CATALOG_FILES", "/usr/bin/xsltproc", "--nonet", "--output",
                              html_path, kHtmlStylesheet, path});
  // A quiet run with status 0 still counts as a failure when there is no file at html_path.
  if (run.status == 0 && run.err.empty()) return FileExists(html_path) ? "" : "xsltproc wrote no " + html_path + "\n";
  return Report(run, "xsltproc --nonet " + std::string(kHtmlStylesheet) + " " + path);
}

std::string ValidateDocbookFile(const std::string& path) {
  if (!FileExists(path)) return "no such file: " + path + "\n";
  if (EndsWith(path, ".sgml")) return ValidateSgml(path);
  // The public identifier must stand within the first 512 bytes to be found.
  const std::string head = ReadFile(path).substr(0, 512);
  // "DocBook XML V" does not contain "DocBook V", so the SGML test below cannot match an XML
  // identifier.
  if (head.find("-//OASIS//DTD DocBook XML V") != std::string::npos) return ValidateXml(path);
  if (head.find("-//OASIS//DTD DocBook V") != std::string::npos) return ValidateSgml(path);
  return "not a DocBook document: " + path + "\n";
}

std::string ValidateDocbookDirectory(const std::string& directory, int* count) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(directory.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      if (EndsWith(name, ".sgml") || (EndsWith(name, ".xml") && name != "Sections.xml")) names.push_back(name);
    }
    closedir(dir);
  }
  // readdir promises no order; sorting keeps the report the same from run to run.
  std::sort(names.begin(), names.end());
  std::string failures;
  // Set before the early return, so the caller gets 0 when the directory is empty or cannot be
  // opened.
  if (count != nullptr) *count = static_cast<int>(names.size());
  if (names.empty()) return "no DocBook documents in " + directory + "\n";
  for (const std::string& name : names) failures += ValidateDocbookFile(directory + "/" + name);
  return failures;
}

}  // namespace rurirud::testing
