// The table of rules, the place of a finding in the documents, and the run of all rules.
#include "check/check_rules.h"

#include <algorithm>

#include "check/rule_context.h"

namespace rurirud {

namespace {

// The documents an item is cited by, most telling first: requirements,
// design, verification, summary, then the others.
constexpr int kCitedDocuments[] = {8, 9, 10, 13, 0, 1, 2, 3, 4, 5, 6, 7, 11, 12};

}  // namespace

const char* SeverityName(Severity severity) { return severity == Severity::kError ? "error" : "warning"; }

const std::vector<CheckRule>& CheckRules() {
  static const std::vector<CheckRule> rules{
      {"do254-dataset-in-do178-mode", Severity::kError,
       "a dataset grown from the DO-254 framework, checked or built in DO-178 mode"},
      {"reference-to-nothing", Severity::kError, "a trace block names a label that no item carries"},
      {"duplicate-label", Severity::kError, "two items carry the same label"},
      {"label-case", Severity::kWarning, "labels that differ only in letter case"},
      {"requirement-without-label", Severity::kError, "a requirement item carries no label"},
      {"high-level-without-low-level", Severity::kError,
       "a high-level requirement that no low-level requirement traces to (levels A to C)"},
      {"high-level-without-test", Severity::kError, "a high-level requirement that no test case traces to"},
      {"low-level-without-high-level", Severity::kError,
       "a low-level requirement, not derived, that traces to no high-level requirement"},
      {"test-case-without-trace", Severity::kError, "a test case that traces to no item"},
      {"derived-not-in-safety-assessment", Severity::kWarning,
       "a derived requirement that no text says was given to the safety assessment"},
      {"several-shall", Severity::kWarning, "a requirement item with more than one \"shall\""},
      {"shall-outside-requirement", Severity::kWarning, "a \"shall\" in a test case or design element"},
      {"tbd-at-level", Severity::kWarning,
       "a traceable item (type TBD...) needed at the level whose text is still TBD"},
      {"trace-cycle", Severity::kError, "items that trace, through each other, back to themselves"},
      {"self-reference", Severity::kWarning, "a trace block that names the item's own label"},
      {"unterminated-trace", Severity::kWarning, "a \"<trace>\" without its \"</trace>\""},
  };
  return rules;
}

const CheckRule* FindCheckRule(const std::string& id) {
  for (const CheckRule& rule : CheckRules()) {
    if (id == rule.id) return &rule;
  }
  return nullptr;
}

RuleContext::RuleContext(const TraceGraph& graph, const CheckOptions& options)
    : graph_(graph), options_(options), level_entry_(kFirstLevelEntry + (options.level - 'A')) {}

bool RuleContext::AtLevel(int item) const {
  return graph_.Item(item).applicability[static_cast<size_t>(level_entry_)] != 0;
}

bool RuleContext::Enabled(const char* rule_id) const { return options_.disabled.count(rule_id) == 0; }

std::string RuleContext::Subject(int item) const {
  const std::string_view label = graph_.FirstLabel(item);
  if (!label.empty()) return "[" + std::string(label) + "]";
  return std::string("the ") + TraceKindName(graph_.Node(item).kind);
}

std::string RuleContext::Cite(int item) const {
  Finding place;
  Place(item, place);
  std::string cited = place.document.empty() ? "\"" + place.title + "\"" : place.document + " " + place.section;
  const std::string_view label = graph_.FirstLabel(item);
  if (!label.empty()) cited += " [" + std::string(label) + "]";
  return cited;
}

void RuleContext::Place(int item, Finding& finding) const {
  const DataItem& data = graph_.Item(item);
  finding.item = item;
  finding.title = data.title;
  finding.label = std::string(graph_.FirstLabel(item));
  for (int j : kCitedDocuments) {
    if (data.section_numbers[static_cast<size_t>(j)].empty()) continue;
    const DocumentKind& kind = kDocumentKinds[static_cast<size_t>(j)];
    finding.document = options_.do254_mode ? kind.do254_code : kind.do178b_code;
    finding.section = data.section_numbers[static_cast<size_t>(j)].str();
    return;
  }
}

void RuleContext::Add(const char* rule_id, int item, const std::string& message) {
  if (!Enabled(rule_id)) return;
  Finding finding;
  finding.rule = FindCheckRule(rule_id);
  if (item > 0) Place(item, finding);
  finding.message = item > 0 ? Subject(item) + " " + message : message;
  findings_.push_back(std::move(finding));
}

std::vector<Finding> RuleContext::TakeFindings() {
  // Item order, and within one item the order of the rule table.
  std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
    if (a.item != b.item) return a.item < b.item;
    return a.rule < b.rule;  // the table is one array: its order is the address order
  });
  return std::move(findings_);
}

std::vector<Finding> CheckDataset(const TraceGraph& graph, const CheckOptions& options) {
  RuleContext context(graph, options);
  if (options.dataset_is_do254 && !options.do254_mode) {
    context.Add("do254-dataset-in-do178-mode", 0,
                "the dataset was grown from the DO-254 framework but is checked in DO-178 mode: its documents "
                "would be named and built as software ones; give --DO-254");
  }
  CheckTrace(context);
  CheckTexts(context);
  return context.TakeFindings();
}

}  // namespace rurirud
