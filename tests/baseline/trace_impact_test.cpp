// The trace impact of a changed item: which parties its lists show, how the
// parties beyond the cap are counted, and a party listed once however many
// ways the baselines give it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "baseline/baseline.h"
#include "baseline/changes.h"
#include "baseline/reports.h"
#include "baseline/trace_impact.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

struct Item {
  std::string title;  // as shown; spaces become "_" in the file
  std::string text;   // "<" written as "&lt;"
};

std::vector<Item> Items(int first, int last, const std::function<Item(int)>& make) {
  std::vector<Item> items;
  for (int k = first; k <= last; ++k) items.push_back(make(k));
  return items;
}

std::vector<Item> operator+(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Dataset(const std::vector<Item>& items) {
  std::string file = "<Sample_Project>\n <Software_Requirements HINT=\"\" SRD=\"YES\">The requirements.\n";
  for (const Item& item : items) {
    std::string tag = item.title;
    for (char& c : tag) c = c == ' ' ? '_' : c;
    std::string text;
    for (char c : item.text) text += c == '<' ? std::string("&lt;") : std::string(1, c);
    file += "  <" + tag + " HINT=\"\" TYPE=\"TBD_High-Level_Requirement\" SRD=\"YES\">" + text + "</" + tag + ">\n";
  }
  return file + " </Software_Requirements>\n</Sample_Project>\n";
}

Item TestOf(int k, const std::string& traced) {
  return {"TC-" + std::to_string(k) + " Check", "Test " + std::to_string(k) + ".\n<trace>" + traced + "</trace>"};
}

const Item kPump{"Pump Start", "[SR1] The pump shall start."};
const Item kPumpChanged{"Pump Start", "[SR1] The pump shall start at once."};

struct ImpactCase {
  const char* name;
  std::vector<Item> old_items;
  std::vector<Item> new_items;
  std::string changed;  // the title of the item whose impact is checked
  size_t names_shown;
  long names_left_out;
  size_t named_by_shown;
  long named_by_left_out;
  size_t old_only_shown;  // shown parties, both lists, whose link only the old baseline has
};

void PrintTo(const ImpactCase& c, std::ostream* out) { *out << c.name; }

std::vector<ImpactCase> Cases() {
  const auto test_of_sr1 = [](int k) { return TestOf(k, "[SR1]"); };
  const auto copy = [](const std::string& more) {
    return [more](int k) {
      return Item{"Copy " + std::to_string(k), "[SR1] The pump shall start" + more + ".\n<trace>[SR1]</trace>"};
    };
  };
  const auto outside_names = [] {
    std::string names;
    for (int k = 1; k <= 25; ++k) names += "SYS-" + std::to_string(k) + " ";
    return names;
  }();
  return {
      // The same tests trace the item in both baselines: each is one party.
      {"CapOfTheSameLinksInBoth", std::vector<Item>{kPump} + Items(1, 25, test_of_sr1),
       std::vector<Item>{kPumpChanged} + Items(1, 25, test_of_sr1), "Pump Start", 0, 0, 20, 5, 0},
      // Links on one side each are parties of their own.
      {"LinksOfEitherBaselineAddUp", std::vector<Item>{kPump} + Items(1, 15, test_of_sr1),
       std::vector<Item>{kPumpChanged} + Items(16, 30, test_of_sr1), "Pump Start", 0, 0, 20, 10, 15},
      {"LinksInBothAndNewOnesAddUp", std::vector<Item>{kPump} + Items(1, 25, test_of_sr1),
       std::vector<Item>{kPumpChanged} + Items(1, 30, test_of_sr1), "Pump Start", 0, 0, 20, 10, 0},
      // Every copy carries the label and traces it: the others are its
      // parties both ways, never itself.
      {"DuplicateLabels", Items(1, 30, copy("")), Items(1, 30, copy(" at once")), "Copy 1", 20, 9, 20, 9, 0},
      {"NamesOutsideTheDataset",
       {{"Pump Start", "[SR1] The pump shall start.\n<trace>" + outside_names + "</trace>"}},
       {{"Pump Start", "[SR1] The pump shall start soon.\n<trace>" + outside_names + "</trace>"}},
       "Pump Start",
       20,
       5,
       0,
       0,
       0},
      // A name given twice is one party; the item's own label is none.
      {"ANameGivenTwiceAndTheItemsOwnLabel",
       {{"Pump Start", "[SR1] The pump shall start.\n<trace>SR1, [SR1]</trace>"}},
       {{"Pump Start", "[SR1] Start.\n<trace>SYS-1, [SYS-1] SR1</trace>\n<trace>SYS-1</trace>"}},
       "Pump Start",
       1,
       0,
       0,
       0,
       0},
  };
}

class TraceImpactCase : public ::testing::TestWithParam<ImpactCase> {};

TEST_P(TraceImpactCase, ShowsTheFirstPartiesAndCountsTheOthers) {
  const ImpactCase& c = GetParam();
  TempDir dir("trace-impact");
  WriteFile(dir.File("old.xml"), Dataset(c.old_items));
  WriteFile(dir.File("new.xml"), Dataset(c.new_items));
  LoadOutcome old_side = LoadBaseline("old.xml", dir.File("old.xml"));
  LoadOutcome new_side = LoadBaseline("new.xml", dir.File("new.xml"));
  ASSERT_TRUE(old_side.baseline) << old_side.error;
  ASSERT_TRUE(new_side.baseline) << new_side.error;
  const Comparison comparison = Compare(*old_side.baseline, *new_side.baseline, {});
  const TraceImpact* impact = nullptr;
  for (const TraceImpact& candidate : comparison.impact) {
    if (candidate.new_item >= 0 && new_side.baseline->items[candidate.new_item]->title == c.changed) {
      impact = &candidate;
      break;
    }
  }
  ASSERT_NE(nullptr, impact) << c.changed;
  EXPECT_EQ(c.names_shown, impact->names.size());
  EXPECT_EQ(c.names_left_out, impact->names_left_out);
  EXPECT_EQ(c.named_by_shown, impact->named_by.size());
  EXPECT_EQ(c.named_by_left_out, impact->named_by_left_out);
  size_t old_only = 0;
  for (const std::vector<TraceParty>* list : {&impact->names, &impact->named_by}) {
    for (const TraceParty& party : *list) {
      EXPECT_TRUE(party.in_old || party.in_new) << party.name;
      EXPECT_NE(impact->new_item, party.new_item) << "the item is not its own party";
      if (party.in_old && !party.in_new) ++old_only;
    }
  }
  EXPECT_EQ(c.old_only_shown, old_only);

  // The count of the left-out parties keeps the page for the site valid.
  WriteFile(dir.File("changes.xml"), DocbookReport(comparison, "Changes", [](int, std::string_view) { return ""; }));
  EXPECT_EQ("", ValidateDocbookFile(dir.File("changes.xml")));
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceImpactCase, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<ImpactCase>& info) { return info.param.name; });

}  // namespace
}  // namespace rurirud::testing
