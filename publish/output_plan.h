// What one publication renders: every page and PDF file, in the order they are started.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rurirud::publish {

enum class OutputKind { kDocumentPdf, kExtraPdf, kDocumentPage, kExtraPage };

struct PlannedOutput {
  OutputKind kind;
  size_t source;        // index into the documents or into the extra pages
  std::string name;     // "SRD.pdf", "changes.html": the progress line and the failure's first word
  std::uintmax_t size;  // of the source, for the memory allowance
};

// What the plan is made from: the documents' file codes and source sizes,
// and for each extra page its name, its size and whether it has a PDF.
struct PlanSource {
  std::string name;
  std::uintmax_t size = 0;
  bool pdf = true;
};

// The PDF files first, since each page of a document links its PDF only
// once it is made, then the pages; each group largest first, so that the
// longest renderings do not start last.
std::vector<PlannedOutput> PlanOutputs(const std::vector<PlanSource>& documents, const std::vector<PlanSource>& extra,
                                       bool html, bool pdf);

}  // namespace rurirud::publish
