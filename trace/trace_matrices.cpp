// Building the trace matrices and their coverage from the trace graph, in one pass over the items.
#include "trace/trace_matrices.h"

#include <algorithm>
#include <cmath>

namespace rurirud {

namespace {

// Sorts the graph's items into tiers, then builds from them four matrices with coverage figures
// and a list of references that lead nowhere. SortTiers decides once which items count, and the
// later steps work from its lists, so an item left out there is neither a row, a partner nor a
// hole. SystemMatrix must run before the source files are gathered, because the names it records
// in system_names are the ones the low tier's source lists leave out. CoverRows fills the rows of
// the other three matrices and measures them in the same loop. The remaining functions turn a
// coverage into figures and find the document that numbers an item.
enum class Tier { kNone, kHigh, kLow, kTest };

// An item's tier by its index, and the same items listed per tier. SortTiers fills the lists by
// rising index, so they are ascending, and so are the rows and holes made from them. An item that
// is not counted stays kNone in `of`, which is how OfTier drops it as a partner too.
struct Tiers {
  std::vector<Tier> of;  // per item
  std::vector<int> high, low, tests;
};

Tier TierOf(const TraceNode& node, bool do254_mode) {
  switch (node.kind) {
    case TraceKind::kHighLevelRequirement:
      return Tier::kHigh;
    case TraceKind::kLowLevelRequirement:
      return Tier::kLow;
    case TraceKind::kDesign:
      // A design element counts only in DO-254 mode, where it shares the low tier with low-level
      // requirements.
      return do254_mode ? Tier::kLow : Tier::kNone;
    case TraceKind::kTestCase:
      return Tier::kTest;
    default:
      return Tier::kNone;
  }
}

Tiers SortTiers(const TraceGraph& graph, const TraceMatrixOptions& options) {
  Tiers tiers;
  tiers.of.assign(graph.ItemCount(), Tier::kNone);
  // The level's place in an item's applicability: 'A' gives kFirstLevelEntry, 'C' gives
  // kFirstLevelEntry + 2. With level 0 the value is never read.
  const size_t level_entry = options.level != 0 ? static_cast<size_t>(kFirstLevelEntry + (options.level - 'A')) : 0;
  // Entry 0 is passed over and keeps kNone; the loop over broken references starts at 1 as well.
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    // With a non-empty list, an item past its end counts as unpublished, so a list shorter than
    // the graph is never read out of range.
    if (!options.published.empty() && (i >= options.published.size() || !options.published[i])) continue;
    const int item = static_cast<int>(i);
    if (options.level != 0 && graph.Item(item).applicability[level_entry] == 0) continue;
    const Tier tier = TierOf(graph.Node(item), options.do254_mode);
    tiers.of[i] = tier;
    if (tier == Tier::kHigh) tiers.high.push_back(item);
    if (tier == Tier::kLow) tiers.low.push_back(item);
    if (tier == Tier::kTest) tiers.tests.push_back(item);
  }
  return tiers;
}

// The items of `tier` among `items`.
std::vector<int> OfTier(const std::vector<int>& items, const Tiers& tiers, Tier tier) {
  std::vector<int> kept;
  for (int item : items) {
    if (tiers.of[static_cast<size_t>(item)] == tier) kept.push_back(item);
  }
  return kept;
}

// The outside names an item lists, in the order given.
std::vector<int> OutsideNames(const TraceGraph& graph, int item) {
  std::vector<int> names;
  for (const TraceReference& reference : graph.References(item)) {
    if (graph.StatusOf(reference) == ReferenceStatus::kOutside) names.push_back(reference.name);
  }
  return names;
}

// Adds a row per subject item with its partners, counting the covered ones.
TraceCoverage CoverRows(const std::vector<int>& subjects, const std::vector<std::vector<int>>& partners,
                        const std::vector<std::vector<int>>& names, std::string what, bool required,
                        TraceMatrix& matrix) {
  // `partners` and `names` are each either empty or parallel to `subjects`, entry k belonging to
  // subject k; a shorter non-empty list would be read past its end. Rows are appended, so two
  // calls on one matrix stack their rows while each returns its own coverage.
  TraceCoverage coverage;
  coverage.what = std::move(what);
  coverage.required = required;
  for (size_t k = 0; k < subjects.size(); ++k) {
    TraceMatrixRow row;
    row.item = subjects[k];
    if (!partners.empty()) row.items = partners[k];
    if (!names.empty()) row.names = names[k];
    ++coverage.total;
    if (!row.items.empty() || !row.names.empty()) {
      ++coverage.covered;
    } else {
      coverage.holes.push_back(row.item);
    }
    matrix.rows.push_back(std::move(row));
  }
  return coverage;
}

TraceMatrix Titled(TraceMatrixId id, std::string title, std::string subject, std::string partner,
                   std::string file_name) {
  TraceMatrix matrix;
  matrix.id = id;
  matrix.title = std::move(title);
  matrix.subject = std::move(subject);
  matrix.partner = std::move(partner);
  matrix.file_name = std::move(file_name);
  return matrix;
}

std::string Capitalised(std::string text) {
  // Changes an ASCII small letter only, so "design elements" becomes "Design elements" and any
  // other first byte stays as it is.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// System requirements → high-level requirements: a row per system
// requirement, then one of the derived requirements, which need none.
TraceMatrix SystemMatrix(const TraceGraph& graph, const Tiers& tiers, TraceMatrices& all) {
  const std::string high = all.high_word + "s";
  TraceMatrix matrix = Titled(TraceMatrixId::kSystemToHigh, "System requirements \u2192 " + high, "System requirement",
                              Capitalised(high), "trace-system-high.csv");
  // Row index per outside name, -1 while the name has no row yet. Indices stay valid when
  // matrix.rows grows and moves its elements, which pointers to rows would not.
  std::vector<int> row_of(graph.NameCount(), -1);
  TraceMatrixRow derived;
  TraceCoverage coverage;
  coverage.what = high + " that trace to a system requirement (derived ones aside)";
  for (int item : tiers.high) {
    // Derived requirements leave before the count, so they are neither in the total nor among the
    // holes, and outside names they list do not become system requirements.
    if (graph.Node(item).derived) {
      derived.items.push_back(item);
      continue;
    }
    ++coverage.total;
    bool covered = false;
    for (int name : OutsideNames(graph, item)) {
      covered = true;
      // The first item to list a name opens its row and later ones join it: if items 4 and 9 both
      // list name 2, item 4 creates the row and it ends up holding 4 and 9. Covered items are
      // still counted once each, however many names they list.
      int& row = row_of[static_cast<size_t>(name)];
      if (row < 0) {
        row = static_cast<int>(matrix.rows.size());
        matrix.rows.emplace_back();
        matrix.rows.back().name = name;
        all.system_names.push_back(name);
      }
      matrix.rows[static_cast<size_t>(row)].items.push_back(item);
    }
    if (covered) {
      ++coverage.covered;
    } else {
      coverage.holes.push_back(item);
    }
  }
  // Goes last, with item and name both left at -1, which is how a reader tells it from the row of
  // a system requirement.
  if (!derived.items.empty()) matrix.rows.push_back(std::move(derived));
  matrix.coverage.push_back(std::move(coverage));
  return matrix;
}

}  // namespace

TraceMatrices BuildTraceMatrices(const TraceGraph& graph, const TraceMatrixOptions& options) {
  TraceMatrices all;
  all.high_word = options.do254_mode ? "hardware requirement" : "high-level requirement";
  all.low_word = options.do254_mode ? "design element" : "low-level requirement";
  const std::string high = all.high_word + "s", low = all.low_word + "s";
  const Tiers tiers = SortTiers(graph, options);
  // DO-178 asks for low-level requirements, their source and their tests from level C up only.
  const bool low_required = options.do254_mode || options.level == 0 || options.level <= 'C';

  // Needs high_word set already, and fills system_names, which the next lines turn into a lookup
  // by name.
  all.matrices.push_back(SystemMatrix(graph, tiers, all));
  std::vector<char> is_system(graph.NameCount(), 0);
  for (int name : all.system_names) is_system[static_cast<size_t>(name)] = 1;

  // One entry per item of tiers.high, in the same order, as CoverRows expects.
  std::vector<std::vector<int>> lows, tests_of_high;
  for (int item : tiers.high) {
    const std::vector<int> traced_by = graph.TracedBy(item);
    lows.push_back(OfTier(traced_by, tiers, Tier::kLow));
    tests_of_high.push_back(OfTier(traced_by, tiers, Tier::kTest));
  }
  TraceMatrix high_low = Titled(TraceMatrixId::kHighToLow, Capitalised(high) + " \u2192 " + low,
                                Capitalised(all.high_word), Capitalised(low), "trace-high-low.csv");
  high_low.coverage.push_back(
      CoverRows(tiers.high, lows, {}, high + " with a " + all.low_word, low_required, high_low));
  // The other way round: low-level requirements that trace up, derived ones aside.
  TraceCoverage up;
  up.what = low + " that trace to a " + all.high_word + " (derived ones aside)";
  up.required = low_required;

  std::vector<std::vector<int>> sources, tests_of_low;
  for (int item : tiers.low) {
    std::vector<int> names;
    for (int name : OutsideNames(graph, item)) {
      // A name that a counted, non-derived high-level requirement also lists is a system
      // requirement here, not a source file.
      if (!is_system[static_cast<size_t>(name)]) names.push_back(name);
    }
    sources.push_back(std::move(names));
    tests_of_low.push_back(OfTier(graph.TracedBy(item), tiers, Tier::kTest));
    // Comes after both push_backs, so that sources and tests_of_low keep one entry per low item. A
    // derived item thus still has its rows for source files and tests and is left out of the
    // upward count alone.
    if (graph.Node(item).derived) continue;
    ++up.total;
    // Only high-level items that were themselves counted will do: a trace to one filtered out by
    // level or publication leaves a hole.
    if (!OfTier(graph.TracesTo(item), tiers, Tier::kHigh).empty()) {
      ++up.covered;
    } else {
      up.holes.push_back(item);
    }
  }
  high_low.coverage.push_back(std::move(up));
  all.matrices.push_back(std::move(high_low));

  TraceMatrix low_source = Titled(TraceMatrixId::kLowToSource, Capitalised(low) + " \u2192 source files",
                                  Capitalised(all.low_word), "Source files", "trace-low-source.csv");
  low_source.coverage.push_back(
      CoverRows(tiers.low, {}, sources, low + " that name a source file", low_required, low_source));
  all.matrices.push_back(std::move(low_source));

  TraceMatrix verify = Titled(TraceMatrixId::kRequirementToTest, "Requirements \u2192 test cases", "Requirement",
                              "Test cases", "trace-requirement-test.csv");
  // High-level rows first, then low-level ones, in a single matrix with a coverage for each. Tests
  // of the high tier are required at every level, those of the low tier only where low_required
  // holds.
  verify.coverage.push_back(CoverRows(tiers.high, tests_of_high, {}, high + " with a test case", true, verify));
  verify.coverage.push_back(CoverRows(tiers.low, tests_of_low, {}, low + " with a test case", low_required, verify));
  all.matrices.push_back(std::move(verify));

  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    // References of uncounted items, and of kinds without a tier, are not reported.
    if (tiers.of[i] == Tier::kNone) continue;
    for (const TraceReference& reference : graph.References(static_cast<int>(i))) {
      if (graph.StatusOf(reference) == ReferenceStatus::kNothing) {
        all.broken.push_back({static_cast<int>(i), reference.name});
      }
    }
  }
  return all;
}

int CoveragePercent(const TraceCoverage& coverage) {
  // Avoids dividing by zero and lets callers tell "nothing to cover" from 0%. Otherwise 6 of 7
  // gives 85.71, rounded to 86.
  if (coverage.total <= 0) return -1;
  return static_cast<int>(std::lround(100.0 * coverage.covered / coverage.total));
}

std::string CoverageFigures(const TraceCoverage& coverage) {
  std::string text = std::to_string(coverage.covered) + " of " + std::to_string(coverage.total);
  const int percent = CoveragePercent(coverage);
  if (percent >= 0) text += ", " + std::to_string(percent) + "%";
  return text;
}

int HomeDocument(const TraceGraph& graph, int item) {
  const DataItem& data = graph.Item(item);
  int preferred = -1;
  switch (graph.Node(item).kind) {
    case TraceKind::kHighLevelRequirement:
      preferred = kRequirements;
      break;
    case TraceKind::kLowLevelRequirement:
    case TraceKind::kDesign:
      preferred = kDesign;
      break;
    case TraceKind::kTestCase:
    case TraceKind::kProcedure:
    case TraceKind::kResult:
      preferred = kVerification;
      break;
    default:
      break;
  }
  // The kind's own document wins only if it numbers the item. A test case numbered just in the
  // design document falls through to the loops below and gives kDesign.
  if (preferred >= 0 && !data.section_numbers[static_cast<size_t>(preferred)].empty()) return preferred;
  for (int document : {static_cast<int>(kRequirements), static_cast<int>(kDesign), static_cast<int>(kVerification)}) {
    if (!data.section_numbers[static_cast<size_t>(document)].empty()) return document;
  }
  // Last resort: the remaining documents, in index order.
  for (int document = 0; document < kDocumentCount; ++document) {
    if (!data.section_numbers[static_cast<size_t>(document)].empty()) return document;
  }
  return -1;
}

}  // namespace rurirud
