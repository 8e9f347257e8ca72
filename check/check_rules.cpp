// The table of rules, the place of a finding in the documents, and the run of all rules.
#include "check/check_rules.h"

#include <algorithm>
#include <cstdint>

#include "check/rule_context.h"

namespace rurirud {

namespace {

// The documents an item is cited by, most telling first: requirements,
// design, verification, summary, then the others.
constexpr int kCitedDocuments[] = {8, 9, 10, 13, 0, 1, 2, 3, 4, 5, 6, 7, 11, 12};

}  // namespace

const char* SeverityName(Severity severity) { return severity == Severity::kError ? "error" : "warning"; }

const std::vector<CheckRule>& CheckRules() {
  // The table is built on the first call and stays at one address for the life of the program.
  // Findings keep pointers into it, and TakeFindings orders by those addresses, so moving an entry
  // changes the order of the reports.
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

// A linear search that compares the text of the ids. The pointer given leads into the static
// table, so it may be kept.
const CheckRule* FindCheckRule(const std::string& id) {
  for (const CheckRule& rule : CheckRules()) {
    if (id == rule.id) return &rule;
  }
  return nullptr;
}

ItemPlaces::ItemPlaces(const TraceGraph& graph, const SectionOrdinals& ordinals, bool do254_mode)
    : graph_(graph), ordinals_(ordinals), do254_mode_(do254_mode) {}

// The graph is handed this object as its reader, and the overrides below fill ordinals_ and
// texts_. Members are built in the order the class declares them, so those two must stay declared
// before graph_, and places_, which refers to the graph, after it.
CheckedDataset::CheckedDataset(const DataItem& root, bool do254_mode, size_t items)
    : ordinals_(items), graph_(root, this, items), places_(graph_, ordinals_, do254_mode) {}

void CheckedDataset::WalkItem(int, const TraceNode& node) { ordinals_.Add(node.parent, *node.item); }

// Must come before the first ReadItem, which writes the facts by index without growing the
// vectors.
void CheckedDataset::Prepare(size_t items) { texts_.Resize(items); }

void CheckedDataset::ReadItem(int index, const TraceNode& node, const std::vector<TraceBlock>& blocks) {
  texts_.Read(index, node, blocks);
}

int ItemPlaces::CitedDocument(int item) const {
  // The first match wins: an item with a section in both document 0 and document 9 is cited by 9,
  // which stands earlier in the list.
  for (int j : kCitedDocuments) {
    if (ordinals_.Numbered(item, j)) return j;
  }
  return -1;
}

// `document` must be a real index: the -1 of CitedDocument would turn into a huge one in the cast,
// so callers test for it first.
const char* ItemPlaces::DocumentCode(int document) const {
  const DocumentKind& kind = kDocumentKinds[static_cast<size_t>(document)];
  return do254_mode_ ? kind.do254_code : kind.do178b_code;
}

void ItemPlaces::AppendSection(int item, int document, std::string& out) const {
  ordinals_.AppendNumber(item, document, out);
}

void ItemPlaces::AppendSubject(int item, std::string& out) const {
  const std::string_view label = graph_.FirstLabel(item);
  if (!label.empty()) {
    out += '[';
    out += label;
    out += ']';
    return;
  }
  out += "the ";
  out += TraceKindName(graph_.Node(item).kind);
}

void ItemPlaces::AppendCite(int item, std::string& out) const {
  const int document = CitedDocument(item);
  // An item without a section anywhere is named by its title, as there is no code or number to
  // give.
  if (document < 0) {
    out += '"';
    out += graph_.Item(item).title;
    out += '"';
  } else {
    out += DocumentCode(document);
    out += ' ';
    AppendSection(item, document, out);
  }
  const std::string_view label = graph_.FirstLabel(item);
  if (!label.empty()) {
    out += " [";
    out += label;
    out += ']';
  }
}

std::string ItemPlaces::Cite(int item) const {
  std::string cited;
  AppendCite(item, cited);
  return cited;
}

void ItemPlaces::AppendMessage(const Finding& finding, std::string& out) const {
  // Item 0 stands for the whole dataset and has no subject, so its detail must read as a full
  // message by itself.
  if (finding.item > 0) {
    AppendSubject(finding.item, out);
    out += ' ';
  }
  out += finding.Detail();
}

// Level A gives the first level entry, C the one two further on. The level must be A to D, since
// AtLevel indexes with the result. Dataset and options are kept by reference and must outlive the
// context.
RuleContext::RuleContext(const CheckedDataset& dataset, const CheckOptions& options)
    : places_(dataset.places()),
      texts_(dataset.texts()),
      options_(options),
      level_entry_(kFirstLevelEntry + (options.level - 'A')) {}

bool RuleContext::AtLevel(int item) const {
  return graph().Item(item).applicability[static_cast<size_t>(level_entry_)] != 0;
}

const RuleContext::KnownRule& RuleContext::Rule(const char* rule_id) const {
  // Compares the pointers, not the texts, which is enough for literals. The same id at another
  // address only gets a second entry with the same content.
  for (const KnownRule& known : known_) {
    if (known.id == rule_id) return known;
  }
  KnownRule known;
  known.id = rule_id;
  // The id must be in the table: an unknown one gives a null rule here, and the reports read the
  // rule of each finding without a test.
  known.rule = FindCheckRule(rule_id);
  known.enabled = options_.disabled.count(rule_id) == 0;
  known_.push_back(known);
  // The reference holds only until the next new id, as push_back may move the entries.
  return known_.back();
}

void RuleContext::Add(const char* rule_id, int item, const char* fixed) { Add(Rule(rule_id), item, fixed, {}); }

void RuleContext::Add(const char* rule_id, int item, std::string detail) {
  Add(Rule(rule_id), item, nullptr, std::move(detail));
}

void RuleContext::Add(const KnownRule& rule, int item, const char* fixed, std::string detail) {
  // Disabled rules are dropped here, so the rules themselves may call Add without asking first.
  if (!rule.enabled) return;
  Finding finding;
  finding.rule = rule.rule;
  finding.item = item;
  finding.fixed = fixed;
  finding.detail = std::move(detail);
  findings_.push_back(std::move(finding));
}

std::vector<Finding> RuleContext::TakeFindings() {
  // Item order, by counting the findings of each item (each rule gives its
  // findings in item order already), and within one item the order of the
  // rule table: a few findings at most, put in place one by one.
  std::vector<uint32_t> begin(graph().ItemCount() + 1, 0);
  // Counts go one place up, so that the sums below turn them into starts. With three items and
  // findings on 2, 0 and 2, begin is 0, 1, 0, 2 and then 0, 1, 1, 3: item 0 has place 0, item 1
  // none, item 2 places 1 and 2.
  for (const Finding& finding : findings_) ++begin[static_cast<size_t>(finding.item) + 1];
  for (size_t i = 1; i < begin.size(); ++i) begin[i] += begin[i - 1];
  std::vector<Finding> sorted(findings_.size());
  // The next free place of each item. It is a copy because begin is still needed for the ranges
  // below.
  std::vector<uint32_t> fill(begin.begin(), begin.end() - 1);
  for (Finding& finding : findings_) sorted[fill[static_cast<size_t>(finding.item)]++] = std::move(finding);
  // The findings have been moved out, so a second call gives an empty list.
  findings_.clear();
  for (size_t i = 0; i + 1 < begin.size(); ++i) {
    // The table is one array: its order is the address order.
    for (uint32_t k = begin[i] + 1; k < begin[i + 1]; ++k) {
      // Only a strictly later rule is swapped back, so findings of the same rule on one item keep
      // the order they were added in.
      for (uint32_t j = k; j > begin[i] && sorted[j - 1].rule > sorted[j].rule; --j)
        std::swap(sorted[j - 1], sorted[j]);
    }
  }
  return sorted;
}

std::vector<Finding> CheckDataset(const CheckedDataset& dataset, const CheckOptions& options) {
  RuleContext context(dataset, options);
  if (options.dataset_is_do254 && !options.do254_mode) {
    // Placed on item 0, so it comes ahead of the findings on other items. It does not stop the
    // check: the other rules still run.
    context.Add("do254-dataset-in-do178-mode", 0,
                "the dataset was grown from the DO-254 framework but is checked in DO-178 mode: its documents "
                "would be named and built as software ones; give --DO-254");
  }
  CheckTrace(context);
  CheckTexts(context);
  return context.TakeFindings();
}

}  // namespace rurirud
