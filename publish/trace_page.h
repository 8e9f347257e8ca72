// The trace page of the published site: the trace matrices with coverage bars, gaps and chain diagrams.
#pragma once

#include <string>

#include "interfaces/settings.h"
#include "publish/publisher.h"

namespace rurirud::publish {

struct TracePageOptions {
  char level = 0;         // 'A'..'D': count the items needed at the level; 0: every published item
  int time_limit_s = 30;  // for each run of dot
  unsigned jobs = 1;      // dot runs at a time
};

// At most this many chain diagrams are drawn, in the order of the
// high-level requirements; the matrices list every item.
constexpr size_t kMostChainDiagrams = 200;

// A page "trace" (HTML and PDF): the matrices system requirement →
// high-level requirement → low-level requirement → source file and
// requirement → test case of the published items, each cell a link to the
// item's section, the coverage of each as figures and a bar, the gaps
// listed, and each high-level requirement's chain drawn with Graphviz, every
// node a link (the pictures lie in the documents folder's trace-diagrams/).
// Without Graphviz the page says so and shows no diagrams.
ExtraPageSource TracePageSource(const AppSettings& settings, const TracePageOptions& options);

// The page's DocBook for the HTML site (`pdf` false) or for its PDF file,
// from a numbered dataset and the report of its build; `diagrams_folder`
// is where the chain pictures are drawn ("" draws none).
struct TracePageText {
  std::string html_docbook;
  std::string pdf_docbook;
};
TracePageText TracePageDocbook(const DataItem& root, const GenerationReport& report, const std::string& product,
                               const AppSettings& settings, const TracePageOptions& options,
                               const std::string& diagrams_folder);

}  // namespace rurirud::publish
