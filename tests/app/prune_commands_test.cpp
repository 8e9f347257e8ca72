// The three prune commands of the Tools menu on the real main window.
#include <gtest/gtest.h>

#include "tests/app/frame_harness.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

const char kNothingToPrune[] =
    "There is no project-dataset file loaded at the moment.\nYou will have to open a file before pruning it.\n";

struct PruneCase {
  int menu_id;
  char level;
  std::string outline_after;     // what stays, in order
  std::vector<std::string> red;  // items that lost a descendant (the root among them)
};

class PruneCommand : public ::testing::TestWithParam<PruneCase> {};

TEST_P(PruneCommand, KeepsWhatTheLevelNeedsAndMarksTheAncestorsOfRemovedItems) {
  const PruneCase& c = GetParam();
  TempDir dir("prune");
  const std::string path = dir.File("project.xml");
  WriteFile(path, SmallDatasetText());
  FrameHarness h;
  h.LoadAsOpened(path);
  const std::string level(1, c.level);
  h.dialogs.ExpectMessage("Pruning to Level " + level + " cannot be reversed.  Continue?", "Advisory",
                          Icon::Exclamation, Buttons::YesNo, Answer::Yes);
  h.dialogs.ExpectMessage("Pruning to Level " + level + " completed.", "Status", Icon::Information, Buttons::Ok);
  h.Menu(c.menu_id);

  const DataItem& root = h.context.dataset.root.item;
  EXPECT_EQ(c.outline_after, TreeOutline(root));
  for (const std::string& title : c.red) {
    const DataItem* item = title.empty() ? &root : FindItem(root, title);
    ASSERT_NE(nullptr, item) << title;
    EXPECT_EQ(&kPrunedColour, item->colour) << "colour of " << (title.empty() ? "the root" : title);
  }
  const DataItem* blank = FindItem(root, "Blank");
  ASSERT_NE(nullptr, blank);  // an item needed nowhere stays at every level
  EXPECT_EQ(&kLoadedColour, blank->colour);
  EXPECT_FALSE(h.context.dataset.modified);  // pruning leaves the flag as it was

  // Nothing was changed besides the pruning: Close asks nothing and the file keeps everything.
  h.Menu(kIdClose);
  EXPECT_NE(std::string::npos, ReadFile(path).find("Only_A"));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, PruneCommand,
    ::testing::Values(
        // Deep A goes although its parent Neutral stays: Neutral was raised to A and B by its children.
        PruneCase{kIdPruneB, 'B', "Plans,Plans/A and B,Neutral,Neutral/Deep B,Blank", {"", "Plans", "Neutral"}},
        // Every child of Plans goes: Plans is left without children.
        PruneCase{kIdPruneC, 'C', "Plans,Blank", {"", "Plans"}},
        PruneCase{kIdPruneD, 'D', "Plans,Plans/Plan D,Blank", {"", "Plans"}}),
    [](const ::testing::TestParamInfo<PruneCase>& info) { return std::string("Level") + info.param.level; });

TEST(PruneCommandRefusals, WithoutADatasetOrWithNoNothingChanges) {
  TempDir dir("prune");
  const std::string path = dir.File("project.xml");
  WriteFile(path, SmallDatasetText());
  const std::string full =
      "Plans,Plans/Only A,Plans/A and B,Plans/Plan D,Neutral,Neutral/Deep A,Neutral/Deep B,"
      "Through A1,Blank";
  for (auto [id, level] : {std::pair{kIdPruneB, 'B'}, {kIdPruneC, 'C'}, {kIdPruneD, 'D'}}) {
    SCOPED_TRACE(level);
    FrameHarness h;
    h.LoadAsOpened(path);
    h.dialogs.AnswerNextMessage(Answer::No);
    h.Menu(id);
    EXPECT_EQ(std::string("Pruning to Level ") + level + " cannot be reversed.  Continue?", h.dialogs.calls()[0].text);
    EXPECT_EQ(1u, h.dialogs.calls().size());  // no completion message
    EXPECT_EQ(full, TreeOutline(h.context.dataset.root.item));

    h.context.dataset_loaded = false;
    h.dialogs.ExpectMessage(kNothingToPrune, "Sorry!", Icon::Exclamation, Buttons::Ok);
    h.Menu(id);
    EXPECT_EQ(full, TreeOutline(h.context.dataset.root.item));
  }
}

}  // namespace
}  // namespace rurirud::testing
