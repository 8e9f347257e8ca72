// The trace note of the editor's hint box: its lines for each kind of item,
// and the same notes after any run of commits as a note built afresh.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/rules/item_rules_logic.h"
#include "editor/rules/trace_note_logic.h"
#include "tests/support/item_tree.h"

namespace rurirud::testing {
namespace {

const char kHigh[] = "TBD_High-Level_Requirement";
const char kLow[] = "TBD_Low-Level_Requirement";
const char kTest[] = "TBD_Test_Case";

struct Project {
  RootItem root;
  DataItem* srd = nullptr;
  DataItem* sr1 = nullptr;
  DataItem* sl1 = nullptr;
  DataItem* tc1 = nullptr;
  DataItem* tc2 = nullptr;
  DataItem* plain = nullptr;

  Project() {
    srd = AddChild(root.item, "Software Requirements Data", "Software_Requirements_Data");
    sr1 = AddChild(*srd, "Tank Mass", kHigh, "[SR1] The software shall compute the mass.\n<trace>FQ-SYS-010</trace>");
    sl1 = AddChild(*sr1, "Probe Sampling", kLow,
                   "[SL1] The driver shall sample every probe.\n<trace>[SR1], fq_probe.c</trace>");
    tc1 = AddChild(*sr1, "TC-001 Accuracy", kTest, "Fill the tank.\n<trace>[SR1]</trace>");
    tc2 = AddChild(*sr1, "TC-002 Unknown", kTest, "<trace>[SR99] SR1</trace>");
    plain = AddChild(*srd, "Modes of Operation", "Modes_of_Operation", "[SR1] is no label here: no trace kind");
  }
};

TEST(TraceNote, ListsLabelsUpAndDownTraceWithTitlesAndKinds) {
  Project p;
  EditorTrace trace(p.root.item);
  EXPECT_EQ(trace.Note(*p.sr1),
            "\n\nLabels: [SR1]"
            "\nTraces to:\n  FQ-SYS-010 (outside the dataset)"
            "\nTraced by:\n  [SL1] Probe Sampling (low-level requirement)\n  TC-001 Accuracy (test case)"
            "\n  TC-002 Unknown (test case)");
  EXPECT_EQ(trace.Note(*p.sl1),
            "\n\nLabels: [SL1]"
            "\nTraces to:\n  [SR1] Tank Mass (high-level requirement)\n  fq_probe.c (outside the dataset)"
            "\nTraced by: nothing");
  // "[SR99]" was meant as a label; "SR1" written twice lists its item once.
  EXPECT_EQ(trace.Note(*p.tc2),
            "\n\nLabels: TC-002"
            "\nTraces to:\n  SR99 (no item carries this label)\n  [SR1] Tank Mass (high-level requirement)"
            "\nTraced by: nothing");
  EXPECT_EQ(trace.Note(*p.plain), "");
  EXPECT_EQ(trace.Note(p.root.item), "");
  EXPECT_EQ(trace.Note(*p.srd), "");
}

TEST(TraceNote, SaysHowToLabelAnItemWithoutLabel) {
  RootItem root;
  DataItem* requirement = AddChild(root.item, "Unlabelled", kHigh, "The software shall do it.");
  DataItem* test = AddChild(root.item, "Accuracy", kTest, "<trace>SR1</trace>");
  DataItem* custom = AddChild(root.item, "TBD", "TBD", "TBD");
  EditorTrace trace(root.item);
  EXPECT_EQ(trace.Note(*requirement),
            "\n\nLabels: none (begin a line of the text with a label such as [SR12])"
            "\nTraces to: nothing\nTraced by: nothing");
  EXPECT_EQ(trace.Note(*test),
            "\n\nLabels: none (begin the title with an identifier such as TC-001)"
            "\nTraces to:\n  SR1 (outside the dataset)\nTraced by: nothing");
  // A traceable item of no traced kind, without any trace, gets no note.
  EXPECT_EQ(trace.Note(*custom), "");
}

TEST(TraceNote, ListsTwentyItemsAndCountsTheOthers) {
  RootItem root;
  DataItem* requirement = AddChild(root.item, "Busy", kHigh, "[SR1] The software shall.");
  for (int i = 0; i < 25; ++i)
    AddChild(root.item, "TC-" + std::to_string(100 + i) + " Case", kTest, "<trace>SR1</trace>");
  EditorTrace trace(root.item);
  const std::string note = trace.Note(*requirement);
  EXPECT_NE(note.find("\n  TC-119 Case (test case)\n  and 5 more"), std::string::npos) << note;
  EXPECT_EQ(note.find("TC-120"), std::string::npos);
}

TEST(TraceNote, FollowsCommittedTextsTitlesAndDeletions) {
  Project p;
  EditorTrace trace(p.root.item);
  ASSERT_NE(trace.Note(*p.sr1).find("[SL1] Probe Sampling"), std::string::npos);
  // The low-level requirement now names another requirement, which gets a label of its own.
  p.sl1->text = "[SL1] The driver shall sample.\n<trace>[SR2]</trace>";
  trace.ItemChanged(*p.sl1);
  EXPECT_EQ(trace.Note(*p.sr1).find("Probe Sampling"), std::string::npos);
  EXPECT_NE(trace.Note(*p.sl1).find("SR2 (no item carries this label)"), std::string::npos);
  p.plain->type = kHigh;  // as if the framework had made it a requirement
  p.plain->text = "[SR2] The software shall report.";
  trace.ItemChanged(*p.plain);
  EXPECT_NE(trace.Note(*p.plain).find("Traced by:\n  [SL1] Probe Sampling (low-level requirement)"), std::string::npos);
  // A renamed test case carries its new identifier.
  p.tc1->title = "TC-009 Accuracy";
  trace.ItemChanged(*p.tc1);
  EXPECT_NE(trace.Note(*p.sr1).find("TC-009 Accuracy (test case)"), std::string::npos);
  // Deleted: unlinked, told, freed.
  Unlink(*p.tc1);
  trace.TreeChanged();
  FreeUnlinkedItem(p.tc1);
  EXPECT_EQ(trace.Note(*p.sr1).find("TC-009"), std::string::npos);
  EXPECT_NE(trace.Note(*p.sr1).find("TC-002 Unknown"), std::string::npos);
}

// Random commits of texts and titles that move labels and trace between a
// two thousand items, more of them than the graph takes before it is built
// again: every note always equals the note of a trace built afresh.
TEST(TraceNote, AfterAnyCommitsEqualsTheNoteOfAFreshGraph) {
  RootItem root;
  const char* types[] = {kHigh, kLow, "TBD_Design_Element", kTest, "TBD", "Plain"};
  const int count = 2100;
  std::vector<DataItem*> items;
  for (int i = 0; i < count; ++i) {
    DataItem& parent = items.empty() || i % 3 == 0 ? root.item : *items[static_cast<size_t>(i / 2)];
    items.push_back(AddChild(parent, "Item " + std::to_string(i), types[i % 6], "TBD"));
  }
  std::mt19937 random(27);
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const auto name = [&]() { return std::string(pick(2) ? "SR" : "TC-") + std::to_string(pick(6)); };
  EditorTrace trace(root.item);
  ASSERT_EQ(trace.Note(*items[0]), EditorTrace(root.item).Note(*items[0]));
  for (int step = 0; step < 2600; ++step) {
    DataItem* item = items[static_cast<size_t>(step < count ? step : pick(count))];
    if (pick(4) == 0) {
      item->title = pick(2) ? name() + " Title" : "No identifier";
    } else {
      std::string text = pick(3) ? "[" + name() + "] The software shall." : "Free text [" + name() + "]";
      if (pick(2)) text += "\n<trace>" + name() + ", [" + name() + "] file.c</trace>";
      if (pick(8) == 0) text += "\n<trace>" + name();  // unterminated
      item->text = text;
    }
    trace.ItemChanged(*item);
    if (step % 97 != 0) continue;
    EditorTrace fresh(root.item);
    for (const DataItem* shown : items) {
      ASSERT_EQ(trace.Note(*shown), fresh.Note(*shown)) << "step " << step << ", " << shown->title;
    }
  }
}

}  // namespace
}  // namespace rurirud::testing
