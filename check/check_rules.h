// The rules a dataset's requirements and trace are checked against, and the findings they give.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "dataset/data_item.h"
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

struct Finding {
  const CheckRule* rule = nullptr;
  int item = 0;          // in the graph; 0 (the root) for a finding about the whole dataset
  std::string document;  // "SRD", "HTPR"...; empty when the item is in no document
  std::string section;   // its section number there
  std::string title;
  std::string label;    // the item's first label, or empty
  std::string message;  // begins with the label in brackets, or with the kind of item
};

// Checks the dataset whose tree `graph` was built from; its items must be
// numbered (NumberSections). The findings come in item order, the rules of
// one item in the order of CheckRules(). Linear in the items, references and
// texts.
std::vector<Finding> CheckDataset(const TraceGraph& graph, const CheckOptions& options);

}  // namespace rurirud
