// What the PDF tests read from FOP's files: pages, named destinations and link actions.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace rurirud::testing {

struct PdfAction {
  bool remote = false;    // GoToR: into another file
  std::string file;       // GoToR: the file named
  std::string name;       // a named destination, or ""
  long page_object = -1;  // GoTo with an explicit page: that page's object number
};

struct PdfFile {
  std::set<long> pages;                // object numbers of the pages
  std::set<std::string> destinations;  // names of the name tree
  std::vector<PdfAction> actions;      // every GoTo and GoToR action
  size_t link_annotations = 0;
};

// Reads the objects of a PDF file as FOP writes it (no object streams).
PdfFile ReadPdf(const std::string& path);

}  // namespace rurirud::testing
