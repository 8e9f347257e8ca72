// The name table: numbers in order of first insertion, exact and case-blind comparison, and growth to many names.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "trace/name_table.h"

namespace rurirud::testing {
namespace {

TEST(NameTable, NumbersNamesInTheOrderFirstInserted) {
  struct Case {
    NameTable::Letters letters;
    std::vector<std::string> inserted;
    std::vector<int> numbers;  // what each insertion gives
  };
  const std::vector<Case> cases{
      {NameTable::Letters::kExact, {"SR1", "SR2", "SR1", "sr1", "", "", "SR1 "}, {0, 1, 0, 2, 3, 3, 4}},
      {NameTable::Letters::kCaseBlind, {"SR1", "sr1", "Sr1", "SR2", "a[", "a{", "A["}, {0, 0, 0, 1, 2, 3, 2}},
      // Only ASCII letters fold: bytes from 0x80 on, and '@' against '`', stay apart.
      {NameTable::Letters::kCaseBlind, {"\xc4", "\xe4", "@", "`"}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    NameTable table(c.letters);
    for (size_t k = 0; k < c.inserted.size(); ++k) {
      bool added = false;
      EXPECT_EQ(c.numbers[k], table.Insert(c.inserted[k], added)) << c.inserted[k];
      EXPECT_EQ(added, static_cast<size_t>(c.numbers[k]) + 1 == table.size() &&
                           std::find(c.numbers.begin(), c.numbers.begin() + static_cast<long>(k), c.numbers[k]) ==
                               c.numbers.begin() + static_cast<long>(k))
          << c.inserted[k];
    }
    for (size_t k = 0; k < c.inserted.size(); ++k) EXPECT_EQ(c.numbers[k], table.Find(c.inserted[k]));
    EXPECT_EQ(-1, table.Find("SR9"));
  }
}

TEST(NameTable, GrowsWithoutLosingANameOrItsBytes) {
  // Inserted into a table that starts small: it grows many times, and the
  // names, copied into its pool, stay readable from texts that are gone.
  NameTable table;
  constexpr int kNames = 200000;
  for (int k = 0; k < kNames; ++k) {
    const std::string name = "L" + std::to_string(k);
    bool added = false;
    ASSERT_EQ(k, table.Insert(name, added));
    ASSERT_TRUE(added);
  }
  for (int k = 0; k < kNames; k += 997) {
    const std::string name = "L" + std::to_string(k);
    EXPECT_EQ(k, table.Find(name));
    EXPECT_EQ(name, table.Name(k));
  }
  EXPECT_EQ(-1, table.Find("L" + std::to_string(kNames)));
  EXPECT_EQ(static_cast<size_t>(kNames), table.size());
}

}  // namespace
}  // namespace rurirud::testing
