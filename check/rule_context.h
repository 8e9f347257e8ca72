// What the rules of a check share: the graph, the options and the findings being gathered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/check_rules.h"

namespace rurirud {

class RuleContext {
 public:
  RuleContext(const CheckedDataset& dataset, const CheckOptions& options);

  const TraceGraph& graph() const { return places_.graph(); }
  const ItemPlaces& places() const { return places_; }
  const TextFacts& texts() const { return texts_; }
  const CheckOptions& options() const { return options_; }
  // The item is needed at the checked level (its entry for the level is set).
  bool AtLevel(int item) const;

  // Adds a finding of `rule_id` on `item` unless the rule is disabled; the
  // message follows the item's subject ("[SR2]", or "the test case"). A
  // fixed message is kept as the pointer given: it must be a literal.
  void Add(const char* rule_id, int item, const char* fixed);
  void Add(const char* rule_id, int item, std::string detail);
  bool Enabled(const char* rule_id) const { return Rule(rule_id).enabled; }

  std::string Cite(int item) const { return places_.Cite(item); }

  std::vector<Finding> TakeFindings();

 private:
  struct KnownRule {
    const char* id = nullptr;
    const CheckRule* rule = nullptr;
    bool enabled = true;
  };
  // The rule of an id, looked up once per id the rules pass.
  const KnownRule& Rule(const char* rule_id) const;
  void Add(const KnownRule& rule, int item, const char* fixed, std::string detail);

  const ItemPlaces& places_;
  const TextFacts& texts_;
  const CheckOptions& options_;
  int level_entry_;
  mutable std::vector<KnownRule> known_;
  std::vector<Finding> findings_;
};

// The rules on the trace: names of nothing, labels, tiers, cycles.
void CheckTrace(RuleContext& context);
// The rules on the words of the texts: "shall", derived requirements, TBD.
void CheckTexts(RuleContext& context);

}  // namespace rurirud
