// The rules a dataset's requirements and trace are checked against, and the findings they give.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_item.h"
#include "docgen/section_ordinals.h"
#include "trace/trace_graph.h"

namespace rurirud {

enum class Severity { kError, kWarning };

// "error" or "warning".
const char* SeverityName(Severity severity);

struct CheckRule {
  const char* id;  // as --disable names it, e.g. "reference-to-nothing"
  Severity severity;
  const char* summary;  // one line for the help text and the JUnit report
};

// Every rule, in the order the reports list them.
const std::vector<CheckRule>& CheckRules();

// The rule called `id`, or nullptr.
const CheckRule* FindCheckRule(const std::string& id);

struct CheckOptions {
  char level = 'A';                // the assurance level, A to D
  bool do254_mode = false;         // the documents are named and built as DO-254 ones
  bool dataset_is_do254 = false;   // the dataset was grown from the DO-254 framework
  std::set<std::string> disabled;  // rule ids left out
};

// One finding. Its place (document, section, title, label) and the start
// of its message (the item's subject) follow from the item and are spelt
// out only when a report is written (see ItemPlaces).
struct Finding {
  const CheckRule* rule = nullptr;
  int item = 0;                 // in the graph; 0 (the root) for a finding about the whole dataset
  const char* fixed = nullptr;  // the message after the subject, when it is a fixed text
  std::string detail;           // otherwise
  std::string_view Detail() const { return fixed != nullptr ? std::string_view(fixed) : std::string_view(detail); }
};

// Where the items of a graph stand in the documents, as findings name them.
class ItemPlaces {
 public:
  // The ordinals of the graph's items; both must outlive the places.
  ItemPlaces(const TraceGraph& graph, const SectionOrdinals& ordinals, bool do254_mode);

  const TraceGraph& graph() const { return graph_; }
  // The document an item is cited by (requirements, design, verification,
  // summary, then the others: the first it has a section in), -1 for none.
  int CitedDocument(int item) const;
  // "SRD", or "HRD" in DO-254 mode.
  const char* DocumentCode(int document) const;
  void AppendSection(int item, int document, std::string& out) const;
  // "[SR2]", or "the high-level requirement" when it carries no label.
  void AppendSubject(int item, std::string& out) const;
  // "SRD 6.2 [SR2]", or "\"Title\" [SR2]" when it stands in no document.
  void AppendCite(int item, std::string& out) const;
  std::string Cite(int item) const;
  // The whole message: "[SR2] traces to ...", the subject first.
  void AppendMessage(const Finding& finding, std::string& out) const;

 private:
  const TraceGraph& graph_;
  const SectionOrdinals& ordinals_;
  bool do254_mode_;
};

// What the rules on the words need of each item's text, gathered while
// the graph reads the item: sized once the graph has counted the items,
// then read item by item.
struct TextFacts {
  std::vector<uint8_t> shall;          // "shall" as a word outside trace blocks, counted up to what the rules need
  std::vector<char> names_assessment;  // the text names the safety assessment
  std::vector<char> tbd;               // the text is the placeholder "TBD" or "(TBD)"
  void Resize(size_t items);
  void Read(int index, const TraceNode& node, const std::vector<TraceBlock>& blocks);
};

// A dataset read for a check in one walk over its items: the trace graph,
// the section counts and the words of the texts. The tree must outlive it.
class CheckedDataset : private TraceItemReader {
 public:
  // `items`: how many items the tree holds (the root too), when the caller knows.
  CheckedDataset(const DataItem& root, bool do254_mode, size_t items = 0);

  const TraceGraph& graph() const { return graph_; }
  const ItemPlaces& places() const { return places_; }
  const TextFacts& texts() const { return texts_; }

 private:
  void WalkItem(int index, const TraceNode& node) override;
  void Prepare(size_t items) override;
  void ReadItem(int index, const TraceNode& node, const std::vector<TraceBlock>& blocks) override;

  SectionOrdinals ordinals_;
  TextFacts texts_;
  TraceGraph graph_;
  ItemPlaces places_;
};

// Checks the dataset. The findings come in item order, the rules of one
// item in the order of CheckRules(). Linear in the items, references and
// texts.
std::vector<Finding> CheckDataset(const CheckedDataset& dataset, const CheckOptions& options);

}  // namespace rurirud
