// Matching items across baselines: renumbering, duplicate titles, renamed
// containers and moved subtrees are told for what they are.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "baseline/baseline.h"
#include "baseline/changes.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Writes pairs of small datasets to files, loads both as baselines, compares them and checks how
// the differences are classed. Section and Dataset compose the XML, LoadPair turns two such texts
// into loaded baselines, and Kinds reduces a comparison to its counts by name. Both load outcomes
// are kept together for the length of a test, because a change refers to its item by an index into
// the baseline's items.
struct Loaded {
  LoadOutcome old_side;
  LoadOutcome new_side;
};

// Uses EXPECT and not ASSERT because the function returns a value, which GoogleTest's fatal
// assertions do not allow.
Loaded LoadPair(const TempDir& dir, const std::string& old_bytes, const std::string& new_bytes) {
  WriteFile(dir.File("old.xml"), old_bytes);
  WriteFile(dir.File("new.xml"), new_bytes);
  Loaded loaded{LoadBaseline("old", dir.File("old.xml")), LoadBaseline("new", dir.File("new.xml"))};
  EXPECT_TRUE(loaded.old_side.baseline) << loaded.old_side.error;
  EXPECT_TRUE(loaded.new_side.baseline) << loaded.new_side.error;
  return loaded;
}

// The title becomes the tag name, so it is written with underscores and without blanks. The SRD
// attribute puts the item in that document. Inner sections arrive already closed and are nested
// after the item's own text.
std::string Section(const std::string& title, const std::string& text, const std::string& inner = "") {
  if (inner.empty()) return "<" + title + " HINT=\"\" SRD=\"YES\">" + text + "</" + title + ">\n";
  return "<" + title + " HINT=\"\" SRD=\"YES\">" + text + "\n" + inner + "</" + title + ">\n";
}

std::string Dataset(const std::string& body) { return "<Root>\n" + body + "</Root>\n"; }

// Counts of each kind of change over every document.
std::map<std::string, int> Kinds(const Comparison& comparison) {
  std::map<std::string, int> kinds;
  for (const DocumentChanges& document : comparison.documents) {
    for (int k = 0; k < kChangeKindCount; ++k) {
      // Kinds that did not occur are left out, so comparing the whole map also proves that no
      // other kind of change was reported.
      if (document.counts[k] != 0) kinds[ChangeKindName(static_cast<ChangeKind>(k))] += document.counts[k];
    }
  }
  return kinds;
}

// The old numbers are 1 for Chapter and 1.1 to 1.30 for its requirements. Preface then takes 1,
// Chapter becomes 2, Inserted is 2.1 and the requirements run from 2.2 to 2.31. That makes two
// additions and 31 renumbered sections.
TEST(BaselineMatching, InsertionsRenumberWithoutReadingAsChanges) {
  std::string sections;
  for (int i = 1; i <= 30; ++i) sections += Section("Requirement_" + std::to_string(i), "Text " + std::to_string(i));
  const std::string old_bytes = Dataset(Section("Chapter", "Intro", sections));
  const std::string new_bytes =
      Dataset(Section("Preface", "New") + Section("Chapter", "Intro", Section("Inserted", "New text") + sections));
  TempDir dir("baseline-renumber");
  Loaded loaded = LoadPair(dir, old_bytes, new_bytes);
  const Comparison comparison = Compare(*loaded.old_side.baseline, *loaded.new_side.baseline, {});
  EXPECT_EQ((std::map<std::string, int>{{"added", 2}, {"renumbered", 31}}), Kinds(comparison));
  ASSERT_EQ(1u, comparison.documents.size());
  const DocumentChanges& document = comparison.documents[0];
  // Only the two additions are listed as changes. Renumbered sections are kept apart as runs, and
  // "before" is the index of the change a run stands in front of.
  ASSERT_EQ(2u, document.changes.size());
  ASSERT_EQ(2u, document.renumbered.size());
  // Preface, then the chapter's new number, then the inserted section and
  // the thirty that follow it, in one run.
  EXPECT_EQ(1u, document.renumbered[0].before);
  EXPECT_EQ(1, document.renumbered[0].count);
  EXPECT_EQ("2", document.renumbered[0].first);
  EXPECT_EQ("1", document.renumbered[0].old_first);
  // An index equal to the number of changes puts the run after the last one.
  EXPECT_EQ(2u, document.renumbered[1].before);
  EXPECT_EQ(30, document.renumbered[1].count);
  EXPECT_EQ("2.2", document.renumbered[1].first);
  EXPECT_EQ("2.31", document.renumbered[1].last);
  EXPECT_EQ("1.1", document.renumbered[1].old_first);
  EXPECT_EQ("1.30", document.renumbered[1].old_last);
}

// Pairing the five old entries by position would show Entry 1 as rewritten to Entry 0, and so on
// down the list. Matching by text leaves one addition and five entries that each move down by one
// number.
TEST(BaselineMatching, SiblingsOfOneTitleAreToldApartByText) {
  std::string items;
  for (int i = 1; i <= 5; ++i) items += Section("TBD", "Entry " + std::to_string(i));
  TempDir dir("baseline-duplicates");
  Loaded loaded = LoadPair(dir, Dataset(items), Dataset(Section("TBD", "Entry 0") + items));
  const Comparison comparison = Compare(*loaded.old_side.baseline, *loaded.new_side.baseline, {});
  EXPECT_EQ((std::map<std::string, int>{{"added", 1}, {"renumbered", 5}}), Kinds(comparison));
  EXPECT_EQ("Entry 0", loaded.new_side.baseline->items[comparison.documents[0].changes[0].new_item]->text);
}

// Both containers have the text "TBD", so the text cannot tell which one was renamed; the
// unchanged children can. No number changes, so the new title is the only difference.
TEST(BaselineMatching, ARenamedContainerIsKnownByItsChildren) {
  const std::string children = Section("First", "One") + Section("Second", "Two");
  TempDir dir("baseline-container");
  Loaded loaded = LoadPair(dir, Dataset(Section("Old_Name", "TBD", children) + Section("Other", "TBD")),
                           Dataset(Section("New_Name", "TBD", children) + Section("Other", "TBD")));
  const Comparison comparison = Compare(*loaded.old_side.baseline, *loaded.new_side.baseline, {});
  EXPECT_EQ((std::map<std::string, int>{{"retitled", 1}}), Kinds(comparison));
}

// Leaf goes from 1.1.1 to 2.1.1 and is edited too, so it counts both as renumbered and as a text
// change. Were it not matched through its parent, it would show as one removal and one addition.
TEST(BaselineMatching, AMovedSubtreeKeepsItsEditedChildren) {
  const std::string old_bytes =
      Dataset(Section("Left", "L", Section("Moved", "M", Section("Leaf", "before"))) + Section("Right", "R"));
  const std::string new_bytes =
      Dataset(Section("Left", "L") + Section("Right", "R", Section("Moved", "M", Section("Leaf", "after"))));
  TempDir dir("baseline-subtree");
  Loaded loaded = LoadPair(dir, old_bytes, new_bytes);
  const Comparison comparison = Compare(*loaded.old_side.baseline, *loaded.new_side.baseline, {});
  // Moved goes from 1.1 to 2.1, Right's number stays, Leaf follows Moved
  // and has its text edited.
  EXPECT_EQ((std::map<std::string, int>{{"moved", 1}, {"renumbered", 1}, {"text", 1}}), Kinds(comparison));
}

TEST(BaselineMatching, TheDocumentFilterLeavesOthersOut) {
  TempDir dir("baseline-filter");
  const std::string old_bytes = Dataset(Section("A", "one") + "<B HINT=\"\" SVCP=\"YES\">two</B>\n");
  const std::string new_bytes = Dataset(Section("A", "one!") + "<B HINT=\"\" SVCP=\"YES\">two!</B>\n");
  Loaded loaded = LoadPair(dir, old_bytes, new_bytes);
  CompareOptions options;
  // Both items are edited, so without the filter SRD would be reported as well. The code is looked
  // up in lower case, while the report gives it as "SVCP".
  options.documents = {DocumentIndexForCode("svcp")};
  const Comparison comparison = Compare(*loaded.old_side.baseline, *loaded.new_side.baseline, options);
  ASSERT_EQ(1u, comparison.documents.size());
  EXPECT_EQ("SVCP", comparison.documents[0].code);
}

}  // namespace
}  // namespace rurirud::testing
