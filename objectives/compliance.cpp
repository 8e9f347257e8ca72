/*
 * Works out how far a dataset meets the objectives of one level, and gives the names and section
 * references for showing the result. ComputeCompliance drives it: it keeps the items that apply at
 * the level, finds what each one carries, and lists those items as carriers in one shared
 * ComplianceReport. The later steps build on that: GiveStatuses needs the finished carrier lists,
 * and the evidence and record checks follow it. An objective's index in the table is also its
 * index in the report and in every per-item list here, so the table must not change during a run.
 */
#include "objectives/compliance.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "dataset/template_match.h"
#include "objectives/compliance_claim.h"
#include "objectives/evidence_status.h"
#include "objectives/item_objectives.h"
#include "objectives/record_evidence.h"
#include "objectives/records.h"
#include "trace/trace_text.h"

namespace rurirud {

const char* StatusName(ObjectiveStatus status) {
  switch (status) {
    case ObjectiveStatus::kAddressed:
      return "addressed";
    case ObjectiveStatus::kPlaceholder:
      return "placeholder";
    case ObjectiveStatus::kMissing:
      return "missing";
    case ObjectiveStatus::kNotApplicable:
      return "not applicable";
  }
  // Reached only by a value that is none of the enumerators. It then reads as the least favourable
  // status instead of leaving the function without a result; EvidenceName ends the same way.
  return "missing";
}

const char* EvidenceName(EvidenceStatus status) {
  switch (status) {
    case EvidenceStatus::kNotApplicable:
      return "not applicable";
    case EvidenceStatus::kMissing:
      return "missing";
    case EvidenceStatus::kPlaceholder:
      return "placeholder";
    case EvidenceStatus::kPlanned:
      return "planned";
    case EvidenceStatus::kProceduresWritten:
      return "procedures written";
    case EvidenceStatus::kTraceGaps:
      return "results with trace gaps";
    case EvidenceStatus::kOpenProblemReport:
      return "open problem report";
    case EvidenceStatus::kMet:
      return "met";
  }
  return "missing";
}

// The match is exact and case-sensitive after trimming: " (TBD)\n" is a placeholder, while "tbd"
// or "TBD: see plan" counts as written text. Empty or blank text is a placeholder too.
bool IsPlaceholderText(const std::string& text) {
  const char* space = " \t\n\v\f\r";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return true;
  // For " TBD\n", first is 1 and the last non-space is at 3, so 3 characters are kept. The second
  // search cannot fail, since the first one found a character.
  const std::string trimmed = text.substr(first, text.find_last_not_of(space) - first + 1);
  return trimmed == "TBD" || trimmed == "(TBD)";
}

// `document` indexes kDocumentKinds unchecked, so it must be from 0 up to but not including
// kDocumentCount.
const char* DocumentCode(int document, bool do254_mode) {
  const DocumentKind& kind = kDocumentKinds[static_cast<size_t>(document)];
  return do254_mode ? kind.do254_code : kind.do178b_code;
}

namespace {

// Whether anything below `item` is a section of the document; iterative,
// since depth comes from files.
bool HasSubsection(const DataItem& item, int document) {
  // The stack starts with the children, not with `item`, so the item's own section number does not
  // count.
  std::vector<const DataItem*> stack;
  for (const DataItem* c = item.child; c != nullptr; c = c->next) stack.push_back(c);
  while (!stack.empty()) {
    const DataItem* below = stack.back();
    stack.pop_back();
    if (!below->section_numbers[static_cast<size_t>(document)].empty()) return true;
    for (const DataItem* c = below->child; c != nullptr; c = c->next) stack.push_back(c);
  }
  return false;
}

// The role of an item that answers for the removed framework items below
// `chain`: the strongest role among the objective's items there.
CarrierRole RoleBelow(const Objective& objective, const std::string& chain) {
  CarrierRole role = CarrierRole::kPlan;
  bool any = false;
  for (size_t i = 0; i < objective.items.size(); ++i) {
    const std::string& item = objective.items[i];
    // Below "A/B", this accepts "A/B/C" but neither "A/B" itself nor "A/BC". The length test comes
    // first because it also makes the index chain.size() valid.
    if (item.size() <= chain.size() || item.compare(0, chain.size(), chain) != 0 || item[chain.size()] != '/') continue;
    const CarrierRole mine = i < objective.roles.size() ? objective.roles[i] : CarrierRole::kResult;
    // The first match replaces the initial kPlan, and later ones can only raise it. std::max makes
    // the declaration order of CarrierRole the order of strength.
    role = any ? std::max(role, mine) : mine;
    any = true;
  }
  return any ? role : CarrierRole::kResult;
}

// Counts the sections `item` is in and whether their text is written.
void CountSections(const DataItem& item, ComplianceReport& report) {
  for (int d = 0; d < kDocumentCount; ++d) {
    if (item.section_numbers[static_cast<size_t>(d)].empty()) continue;
    DocumentProgress& progress = report.documents[static_cast<size_t>(d)];
    ++progress.sections;
    // A placeholder section that has subsections is counted in `sections` alone, since a bare
    // heading owes no text. So written plus tbd may be less than sections.
    if (!IsPlaceholderText(item.text)) {
      ++progress.written;
    } else if (!HasSubsection(item, d)) {
      ++progress.tbd;
    }
  }
}

// Each objective's status from its applicability and carriers, counted.
void GiveStatuses(const ObjectiveTable& table, ComplianceReport& report) {
  for (ObjectiveCompliance& entry : report.objectives) {
    const Objective& objective = table.objectives[static_cast<size_t>(entry.objective)];
    // Tested before the carriers, so an objective that does not apply stays so even when items
    // carry it, and is left out of all the counts below.
    if (entry.applicability == '-') {
      entry.status = ObjectiveStatus::kNotApplicable;
      ++report.not_applicable;
      continue;
    }
    ++report.applicable;
    if (entry.applicability == 'I') ++report.with_independence;
    if (objective.ToConfirm()) ++report.to_confirm;
    if (entry.carriers.empty()) {
      entry.status = ObjectiveStatus::kMissing;
      ++report.missing;
      continue;
    }
    // One written carrier is enough: the status starts at placeholder and the loop can raise it
    // but not lower it.
    entry.status = ObjectiveStatus::kPlaceholder;
    for (const DataItem* carrier : entry.carriers) {
      if (!IsPlaceholderText(carrier->text)) entry.status = ObjectiveStatus::kAddressed;
    }
    ++(entry.status == ObjectiveStatus::kAddressed ? report.addressed : report.placeholder);
  }
}

}  // namespace

// Template chain -> the objectives that items strictly below it carry.
static std::unordered_map<std::string, std::vector<int>> ObjectivesBelowChains(const ObjectiveTable& table) {
  std::unordered_map<std::string, std::vector<int>> below;
  for (size_t index = 0; index < table.objectives.size(); ++index) {
    for (const std::string& chain : table.objectives[index].items) {
      // Each slash ends one proper prefix: "A/B/C" files the objective under "A" and "A/B", but
      // not under the full chain.
      for (size_t slash = chain.find('/'); slash != std::string::npos; slash = chain.find('/', slash + 1)) {
        std::vector<int>& list = below[chain.substr(0, slash)];
        // Objectives are visited in rising index order, so a repeat can only be the last entry.
        // Objective 4 with items "A/B" and "A/C" is listed once under "A".
        if (list.empty() || list.back() != static_cast<int>(index)) list.push_back(static_cast<int>(index));
      }
    }
  }
  return below;
}

// All zeros means the item is not limited to any entry and is kept. For entry 2, {0,0,1} and
// {0,0,0} are kept, while {1,0,0} is dropped.
bool KeptAtEntry(const DataItem& item, size_t entry) {
  if (item.applicability[entry] != 0) return true;
  for (uint32_t value : item.applicability) {
    if (value != 0) return false;
  }
  return true;
}

// The items the level's entry keeps, in reading order: pruning's rule,
// applied to the item and its ancestors. An explicit stack, since depth
// comes from files.
static std::vector<const DataItem*> KeptItems(const DataItem& root, size_t entry) {
  std::vector<const DataItem*> order;
  std::vector<const DataItem*> stack;
  auto push_children = [&stack](const DataItem& parent) {
    const size_t at = stack.size();
    for (const DataItem* c = parent.child; c != nullptr; c = c->next) stack.push_back(c);
    // Only the children just pushed are reversed, which puts the first sibling on top of the
    // stack. Items thus come off parent first, then siblings in order, each with its subtree
    // before the next.
    std::reverse(stack.begin() + static_cast<long>(at), stack.end());
  };
  push_children(root);
  while (!stack.empty()) {
    const DataItem* item = stack.back();
    stack.pop_back();
    if (!KeptAtEntry(*item, entry)) continue;  // nor anything below it
    order.push_back(item);
    push_children(*item);
  }
  return order;
}

ComplianceReport ComputeCompliance(const DataItem& dataset_root, const DataItem& template_root,
                                   const ObjectiveTable& table, char level, bool do254_mode) {
  ComplianceReport report;
  report.level = level;
  report.do254_mode = do254_mode;
  // An unknown level is computed as the one with index 0, although report.level keeps the
  // character that was given.
  const int level_index = LevelIndex(level) < 0 ? 0 : LevelIndex(level);
  // An index into an item's applicability values. Inside the loops further down, the same name
  // stands for an objective's row in the report.
  const size_t entry = static_cast<size_t>(kFirstLevelEntry + level_index);

  report.objectives.resize(table.objectives.size());
  for (size_t i = 0; i < table.objectives.size(); ++i) {
    report.objectives[i].objective = static_cast<int>(i);
    report.objectives[i].applicability = table.objectives[i].levels[static_cast<size_t>(level_index)];
  }
  const std::vector<const DataItem*> order = KeptItems(dataset_root, entry);
  // What each kept item carries, and what its kept subtree carries.
  const size_t count = table.objectives.size();
  std::unordered_map<const DataItem*, std::vector<int>> own;
  std::unordered_map<const DataItem*, std::vector<char>> in_subtree;
  // Backwards through reading order, each item comes after everything below it, so its row is
  // complete before it is merged into its parent's.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const DataItem* item = *it;
    own[item] = ObjectivesOfItem(*item, template_root, table);
    // This reference must outlive the insertion of the parent's row below. unordered_map allows
    // that, as its elements stay in place when it grows; a container that moves them would not.
    std::vector<char>& mine = in_subtree[item];
    mine.resize(count, 0);
    for (int index : own[item]) mine[static_cast<size_t>(index)] = 1;
    if (item->parent != nullptr && item->parent != &dataset_root) {
      std::vector<char>& parents = in_subtree[item->parent];
      parents.resize(count, 0);
      for (size_t i = 0; i < count; ++i) parents[i] = static_cast<char>(parents[i] | mine[i]);
    }
  }
  const std::unordered_map<std::string, std::vector<int>> below = ObjectivesBelowChains(table);
  RecordSet records = ReadRecords(dataset_root);
  std::unordered_map<std::string, std::vector<int>> test_case_objectives;
  for (const DataItem* item : order) {
    // A later test case with the same identifier replaces the earlier one.
    if (item->type == "TBD_Test_Case") test_case_objectives[std::string(TitleIdentifier(item->title))] = own[item];
  }
  const RecordEvidence evidence(records, table, test_case_objectives);
  for (const DataItem* item : order) {
    const std::vector<int>& carried = own[item];
    // A written record carries only the objectives it shows; its blank form all of its kind's.
    const Record* record = records.Of(*item);
    if (!carried.empty()) {
      // An item that carries objectives must have a source, because the pointer is dereferenced
      // here.
      const std::string chain = TypeChain(*ObjectiveSource(*item, template_root));
      for (int index : carried) {
        if (record != nullptr && !evidence.Shows(*record, index)) continue;
        ObjectiveCompliance& entry = report.objectives[static_cast<size_t>(index)];
        // Carriers and roles are parallel lists: whoever adds to one must add to the other, here
        // and in the loop below.
        entry.carriers.push_back(item);
        entry.roles.push_back(table.RoleOf(index, chain));
      }
    }
    // An item whose text answers for the framework items below it that the
    // author removed (for example "there are none") carries their objectives.
    const DataItem* match = IsPlaceholderText(item->text) ? nullptr : FindTemplateMatch(*item, template_root);
    const std::string chain = match == nullptr ? std::string() : TypeChain(*match);
    // Records answer for nothing but themselves: a group's "none" shows no objective.
    const bool in_records = chain == "Records" || chain.compare(0, 8, "Records/") == 0;
    auto found = match == nullptr || in_records ? below.end() : below.find(chain);
    if (found != below.end()) {
      for (int index : found->second) {
        // Only objectives with no kept carrier left in the subtree pass. If "A" has 2 and 5 below
        // it and a kept item still carries 2, the text of "A" answers for 5 alone. A record that
        // fails the Shows test above still counts as a carrier here.
        if (in_subtree[item][static_cast<size_t>(index)]) continue;
        ObjectiveCompliance& entry = report.objectives[static_cast<size_t>(index)];
        entry.carriers.push_back(item);
        entry.roles.push_back(RoleBelow(table.objectives[static_cast<size_t>(index)], chain));
      }
    }
    CountSections(*item, report);
  }
  GiveStatuses(table, report);
  std::optional<TraceGraph> graph;  // the dataset's, built by whichever step needs it first
  AssessEvidence(dataset_root, table, level, do254_mode, evidence, graph, report);
  CheckRecordObjectives(records, template_root, table, records.problems);
  if (AnyProblemReportAffects(records)) {
    if (!graph) graph.emplace(dataset_root);
    CheckProblemReportAffects(records, table, *graph, records.problems);
  }
  // Moved out last, because the checks above are still handed this list.
  report.record_problems = std::move(records.problems);
  const ComplianceClaim claim = FindComplianceClaim(dataset_root);
  report.compliance_statement = claim.statement;
  report.claims_compliance = claim.claims;
  return report;
}

std::vector<std::string> CarryingSections(const ObjectiveCompliance& objective, bool do254_mode) {
  std::vector<std::string> sections;
  for (const DataItem* carrier : objective.carriers) {
    const size_t before = sections.size();
    for (int d = 0; d < kDocumentCount; ++d) {
      const std::string& number = carrier->section_numbers[static_cast<size_t>(d)];
      if (!number.empty()) sections.push_back(std::string(DocumentCode(d, do254_mode)) + " " + number);
    }
    // An item without a section number is named only if it belongs to no document; one that is
    // flagged for a document but has no number adds nothing.
    if (sections.size() == before && InNoDocument(*carrier)) sections.push_back(RecordName(*carrier));
  }
  return sections;
}

bool InNoDocument(const DataItem& item) {
  for (int flag : item.documents) {
    if (flag != 0) return false;
  }
  return true;
}

std::string RecordName(const DataItem& item) {
  const std::string_view identifier = TitleIdentifier(item.title);
  return identifier.empty() ? item.title : std::string(identifier);
}

}  // namespace rurirud
