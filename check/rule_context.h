// What the rules of a check share: the graph, the options and the findings being gathered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/check_rules.h"

namespace rurirud {

class RuleContext {
 public:
  RuleContext(const TraceGraph& graph, const CheckOptions& options);

  const TraceGraph& graph() const { return graph_; }
  const CheckOptions& options() const { return options_; }
  // The item is needed at the checked level (its entry for the level is set).
  bool AtLevel(int item) const;

  // Adds a finding of `rule_id` on `item` unless the rule is disabled; the
  // message follows the item's subject ("[SR2]", or "the test case").
  void Add(const char* rule_id, int item, const std::string& message);
  bool Enabled(const char* rule_id) const;

  // "[SR2]" or "the high-level requirement"; "SRD 6.2 [SR2]" for Cite.
  std::string Subject(int item) const;
  std::string Cite(int item) const;

  std::vector<Finding> TakeFindings();

 private:
  void Place(int item, Finding& finding) const;

  const TraceGraph& graph_;
  const CheckOptions& options_;
  int level_entry_;
  std::vector<Finding> findings_;
};

// The rules on the trace: names of nothing, labels, tiers, cycles.
void CheckTrace(RuleContext& context);
// The rules on the words of the texts: "shall", derived requirements, TBD.
void CheckTexts(RuleContext& context);

}  // namespace rurirud
