// The trace graph: what counts as a label and as a traced name, how names
// resolve, and the facts of faulty trace (duplicates, names of nothing,
// self-references, cycles) on item trees built in memory, large ones too.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "trace/trace_graph.h"
#include "trace/trace_text.h"

namespace rurirud::testing {
namespace {

// A root whose children are the given items, in order; item k of the list
// is item k + 1 of the graph.
class Tree {
 public:
  ~Tree() { FreeSubtree(&root_.item); }
  DataItem& Add(const std::string& type, const std::string& title, const std::string& text) {
    DataItem* item = new DataItem;
    item->type = type;
    item->title = title;
    item->text = text;
    item->parent = &root_.item;
    (last_ ? last_->next : root_.item.child) = item;
    last_ = item;
    return *item;
  }
  const DataItem& root() const { return root_.item; }

 private:
  RootItem root_;
  DataItem* last_ = nullptr;
};

constexpr char kHigh[] = "TBD_High-Level_Requirement";
constexpr char kLow[] = "TBD_Low-Level_Requirement";
constexpr char kTest[] = "TBD_Test_Case";

std::vector<std::string> Names(const TraceGraph& graph, IndexRun<int> names) {
  std::vector<std::string> out;
  for (int name : names) out.emplace_back(graph.Name(name));
  return out;
}

std::vector<std::string> Referenced(const TraceGraph& graph, int item) {
  std::vector<std::string> out;
  for (const TraceReference& reference : graph.References(item)) out.emplace_back(graph.Name(reference.name));
  return out;
}

TEST(TraceText, TraceTextsSplitAtCommasSemicolonsAndWhiteSpaceWithoutBrackets) {
  std::vector<TracedName> names;
  SplitTraceText(" FQ-SYS-010, fq_mass.c;[SR1]\n[SR2 SR3] ,, ", names);
  std::vector<std::string> texts;
  std::vector<bool> bracketed;
  for (const TracedName& name : names) {
    texts.emplace_back(name.text);
    bracketed.push_back(name.bracketed);
  }
  EXPECT_EQ((std::vector<std::string>{"FQ-SYS-010", "fq_mass.c", "SR1", "SR2", "SR3"}), texts);
  EXPECT_EQ((std::vector<bool>{false, false, true, true, true}), bracketed);
}

TEST(TraceText, TraceBlocksAndTheUnterminatedOne) {
  const std::string text = "A.\n<trace>SR1</trace> and <TRACE>SR2</TRACE>\n<trace>SR3";
  const std::vector<TraceBlock> blocks = TraceBlocks(text);
  ASSERT_EQ(2u, blocks.size());
  EXPECT_EQ("SR1", blocks[0].inner);
  EXPECT_TRUE(blocks[0].terminated);
  EXPECT_FALSE(blocks[1].terminated);
  EXPECT_EQ(text.size(), blocks[1].end);
  EXPECT_EQ("", blocks[1].inner);
}

TEST(TraceText, LabelsBeginLinesOutsideTraceBlocks) {
  const std::string text =
      "[SR1] The software shall compute.\n\t [SR2] It shall compensate.\nSee [SR9] too.\n"
      "[not a label] [SR 4] [Ä1]\n<trace>\n[SR5]\n</trace>\n[SR.6_x-7]";
  std::vector<std::string_view> labels;
  LineLabels(text, TraceBlocks(text), labels);
  EXPECT_EQ((std::vector<std::string_view>{"SR1", "SR2", "SR.6_x-7"}), labels);
  EXPECT_EQ("[not a label]", FirstLineLikeALabel(text, TraceBlocks(text)));
  EXPECT_EQ("[SR 1]", FirstLineLikeALabel("[SR 1] The pump shall start.", {}));
  EXPECT_EQ("", FirstLineLikeALabel("[SR1] The pump shall start.", {}));
}

TEST(TraceText, TitlesBeginWithAnIdentifierOfLettersAndDigits) {
  EXPECT_EQ("TC-001", TitleIdentifier("TC-001 Accuracy at Level Attitude"));
  EXPECT_EQ("HT-01", TitleIdentifier("HT-01"));
  EXPECT_EQ("", TitleIdentifier("Level 3 Overview"));
  EXPECT_EQ("", TitleIdentifier("2024 Plan"));
  EXPECT_EQ("", TitleIdentifier("TC/1 Odd"));
}

TEST(TraceGraph, ItemsCarryLabelsByKindAndTraceToThem) {
  Tree tree;
  tree.Add("Scope", "Scope", "[SR1] not traceable, no label");
  tree.Add(kHigh, "SR1 Mass", "[SR1] The software shall compute.\n<trace>FQ-SYS-010</trace>");
  tree.Add(kLow, "Probe", "[SL1] The driver shall sample.\n<trace>[SR1], fq_probe.c</trace>\n<trace>SR1</trace>");
  tree.Add(kTest, "TC-001 Accuracy", "Fill the tank.\n<trace>[SR1]</trace>");
  tree.Add(kTest, "TC-002 Faults", "Open a probe.\n<trace>[SR99] SR98 FQ-SYS-099 sr1</trace>");
  const TraceGraph graph(tree.root());
  ASSERT_EQ(6u, graph.ItemCount());
  EXPECT_EQ(TraceKind::kNotTraceable, graph.Node(1).kind);
  EXPECT_TRUE(graph.Labels(1).empty());
  // A requirement is labelled by its lines, a test case by its title.
  EXPECT_EQ((std::vector<std::string>{"SR1"}), Names(graph, graph.Labels(2)));
  EXPECT_EQ((std::vector<std::string>{"TC-001"}), Names(graph, graph.Labels(4)));
  EXPECT_EQ((std::vector<std::string>{"SR1", "fq_probe.c"}), Referenced(graph, 3));
  EXPECT_TRUE(graph.References(3).begin()->bracketed);
  EXPECT_EQ((std::vector<int>{2}), graph.TracesTo(3));
  EXPECT_EQ((std::vector<int>{3, 4}), graph.TracedBy(2));
  EXPECT_TRUE(graph.TracesTo(2).empty());

  std::vector<ReferenceStatus> statuses;
  for (const TraceReference& reference : graph.References(5)) statuses.push_back(graph.StatusOf(reference));
  // [SR99] was meant as a label, SR98 is named like the labels SR1 and SL1,
  // FQ-SYS-099 like none of them; sr1 differs from SR1 in letter case,
  // which makes it another name.
  EXPECT_EQ((std::vector<ReferenceStatus>{ReferenceStatus::kNothing, ReferenceStatus::kNothing,
                                          ReferenceStatus::kOutside, ReferenceStatus::kOutside}),
            statuses);
  EXPECT_EQ(-1, graph.FindName("SR7"));
  EXPECT_EQ(1u, graph.Carriers(graph.FindName("SR1")).size());
  EXPECT_TRUE(graph.Carriers(graph.FindName("sr1")).empty());
}

TEST(TraceGraph, DuplicatesSelfReferencesAndCyclesAreFacts) {
  Tree tree;
  tree.Add(kHigh, "A", "[R1] A shall.\n<trace>R2</trace>");               // 1
  tree.Add(kHigh, "B", "[R2] B shall.\n<trace>R3</trace>");               // 2
  tree.Add(kHigh, "C", "[R3] C shall.\n<trace>R1</trace>");               // 3
  tree.Add(kHigh, "D", "[R4] D shall.\n<trace>R4, R1</trace>");           // 4: names itself
  tree.Add(kHigh, "E", "[R5] E shall.\n<trace>R6</trace>");               // 5
  tree.Add(kHigh, "F", "[R6] F shall.\n[R5] again.\n<trace>R5</trace>");  // 6: carries R5 as E does
  tree.Add(kHigh, "G", "[R7] G shall.\n<trace>R8");                       // 7: unterminated
  const TraceGraph graph(tree.root());
  EXPECT_EQ((std::vector<int>{5, 6}),
            std::vector<int>(graph.Carriers(graph.FindName("R5")).begin(), graph.Carriers(graph.FindName("R5")).end()));
  EXPECT_TRUE(graph.Node(4).self_reference);
  EXPECT_TRUE(graph.Node(6).self_reference);
  EXPECT_FALSE(graph.Node(1).self_reference);
  EXPECT_TRUE(graph.Node(7).unterminated_trace);
  EXPECT_TRUE(graph.References(7).empty());
  EXPECT_EQ((std::vector<std::vector<int>>{{1, 2, 3}, {5, 6}}), TraceCycles(graph));
}

// Large inputs: a chain, a ring and one block naming very many names, each
// of 100 000; they must finish quickly (no quadratic step) and deep trace
// must not exhaust the stack.
TEST(TraceGraph, LongChainsRingsAndHugeTraceBlocks) {
  constexpr int kItems = 100000;
  for (bool ring : {false, true}) {
    Tree tree;
    for (int k = 0; k < kItems; ++k) {
      const int previous = k == 0 ? (ring ? kItems - 1 : -1) : k - 1;
      std::string text = "[R" + std::to_string(k) + "] It shall.";
      if (previous >= 0) text += "\n<trace>[R" + std::to_string(previous) + "]</trace>";
      tree.Add(kHigh, "Item", text);
    }
    const TraceGraph graph(tree.root());
    EXPECT_EQ((std::vector<int>{1}), graph.TracesTo(2));
    const std::vector<std::vector<int>> cycles = TraceCycles(graph);
    if (ring) {
      ASSERT_EQ(1u, cycles.size());
      EXPECT_EQ(static_cast<size_t>(kItems), cycles[0].size());
    } else {
      EXPECT_TRUE(cycles.empty());
    }
  }
  Tree tree;
  std::string names;
  for (int k = 0; k < kItems; ++k) names += "SYS-" + std::to_string(k) + (k % 2 ? ", " : " ");
  tree.Add(kLow, "Wide", "[SL1] It shall.\n<trace>" + names + "SYS-7</trace>");
  const TraceGraph graph(tree.root());
  EXPECT_EQ(static_cast<size_t>(kItems), graph.References(1).size());
  EXPECT_TRUE(graph.TracesTo(1).empty());
}

}  // namespace
}  // namespace rurirud::testing
