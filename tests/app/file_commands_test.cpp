// The File menu of the real main window, driven through scripted dialogs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "dataset/dataset_reader.h"
#include "editor/open_editor.h"
#include "tests/app/frame_harness.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Each test writes a small dataset into a temporary directory, loads it into a FrameHarness,
// queues dialog replies, fires a menu command, and then checks the shared context, the status text
// and the files on disk. Replies have to be queued before the command is fired, because the
// command asks its questions while it runs. The question about unsaved changes is tested as a
// table of commands and replies. Save, Save as, New and Open then get tests of their own, and the
// last test swaps in the real editor.
const char kConfirm[] = "The dataset has changed.  These changes will be lost.\nSave the dataset before continuing?";
// Two wordings for the same refusal: this one follows a Yes to the confirm question, kReadOnlySave
// comes from the Save command itself.
const char kReadOnlyUseSaveAs[] = "This file was opened read-only.\nIt can only be saved with SaveAs.";
const char kReadOnlySave[] = "This file was opened read-only.\nPlease use /File/SaveAs instead.";
// A failed save is also worded by its route: this text after a Yes to the confirm question,
// kCouldNotSave after the Save command.
const char kDiskFull[] = "Cannot save the file.\nPerhaps the disk is full.";
const char kCouldNotSave[] = "Could not save the file.";
const char kNothingToSave[] =
    "There is no project-dataset file loaded at the moment.\nYou will have to open a file before saving it.\n";
// One item under the root, so a tree made from it has the outline "Plan", and its text can be
// searched for in a saved file.
const char kTemplate[] = "<Template>\n<Plan PSAC=\"YES\">from the template</Plan>\n</Template>\n";

// Runs the test inside a directory (New takes its template from there).
class ScopedCwd {
 public:
  // old_ is read in the initialiser, before the move, so the destructor knows where to return. The
  // working directory belongs to the whole process. Declare this object after the OpenDataset
  // whose directory it enters: it is then destroyed first and leaves the directory before the
  // TempDir goes.
  explicit ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCwd() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

// A dataset on disk, opened in the window and changed in memory.
struct OpenDataset {
  // Must stay above path, whose initialiser calls dir.File(); members are initialised in the order
  // they are declared.
  TempDir dir{"frame"};
  std::string path = dir.File("project.xml");
  // The template lies beside the dataset, but New finds it only in tests that also enter this
  // directory with ScopedCwd.
  OpenDataset() {
    WriteFile(path, SmallDatasetText());
    WriteFile(dir.File(".template.xml"), kTemplate);
  }
  // Edits the tree directly, without the editor, so the modified flag has to be set by hand.
  // FindItem returns a pointer to const although the context's tree is not const, hence the cast.
  // A failed ASSERT_NE leaves only this function, not the calling test.
  void Change(FrameHarness& h) {
    DataItem* blank = const_cast<DataItem*>(FindItem(h.context.dataset.root.item, "Blank"));
    ASSERT_NE(blank, nullptr);
    blank->title = "Changed";
    h.context.dataset.modified = true;
  }
  // Looks at the original file on disk, not at the tree or at the path the context now holds.
  bool SavedWithChange() const { return ReadFile(path).find("Changed") != std::string::npos; }
};

// Name() uses the values of this enum and of Reply as array indexes, so a new or moved enumerator
// needs the same change there.
enum class Command { New, Open, Close, Quit, CloseBox };
// More than the button pressed: Unmodified means no question is expected, and the last two press
// Yes where the save cannot succeed.
enum class Reply { Unmodified, Cancel, No, Yes, YesReadOnly, YesSaveFails };

struct DiscardCase {
  Command command;
  Reply reply;
};

// Builds the readable part of the test name, which must be unique within the suite. For example,
// Open with YesReadOnly picks indexes 1 and 4 and gives "Open_YesReadOnly".
std::string Name(const DiscardCase& c) {
  const char* commands[] = {"New", "Open", "Close", "Quit", "CloseBox"};
  const char* replies[] = {"Unmodified", "Cancel", "No", "Yes", "YesReadOnly", "YesSaveFails"};
  return std::string(commands[static_cast<int>(c.command)]) + "_" + replies[static_cast<int>(c.reply)];
}

class DiscardQuestion : public ::testing::TestWithParam<DiscardCase> {};

// One body for every pair: set up the state for the reply, queue the dialogs, run the command,
// then check either that nothing was dropped or what the command left behind.
TEST_P(DiscardQuestion, GuardsEveryCommandThatDropsTheDataset) {
  const DiscardCase c = GetParam();
  OpenDataset data;
  ScopedCwd cwd(data.dir.path());
  FrameHarness h;
  h.LoadAsOpened(data.path);
  if (c.reply != Reply::Unmodified) data.Change(h);
  if (c.reply == Reply::YesReadOnly) h.context.dataset.read_only = true;
  // The parent directory does not exist, so writing there fails whatever rights the test runs
  // with.
  const std::string failing_path = data.dir.File("no-such-directory/project.xml");
  if (c.reply == Reply::YesSaveFails) h.context.dataset.path = failing_path;
  // Taken after the path may have been swapped for the failing one, so the later comparison also
  // holds for YesSaveFails.
  const std::string path_before = h.context.dataset.path;

  // The two failing saves queue a second message, since the error is shown after the question was
  // answered with Yes.
  switch (c.reply) {
    case Reply::Unmodified:
      break;
    case Reply::Cancel:
      h.dialogs.ExpectMessage(kConfirm, "Confirm", Icon::Question, Buttons::YesNoCancel, Answer::Cancel);
      break;
    case Reply::No:
      h.dialogs.ExpectMessage(kConfirm, "Confirm", Icon::Question, Buttons::YesNoCancel, Answer::No);
      break;
    case Reply::Yes:
      h.dialogs.ExpectMessage(kConfirm, "Confirm", Icon::Question, Buttons::YesNoCancel, Answer::Yes);
      break;
    case Reply::YesReadOnly:
      h.dialogs.ExpectMessage(kConfirm, "Confirm", Icon::Question, Buttons::YesNoCancel, Answer::Yes);
      h.dialogs.ExpectMessage(kReadOnlyUseSaveAs, "Error", Icon::Error, Buttons::Ok);
      break;
    case Reply::YesSaveFails:
      h.dialogs.ExpectMessage(kConfirm, "Confirm", Icon::Question, Buttons::YesNoCancel, Answer::Yes);
      h.dialogs.ExpectMessage(kDiskFull, "Error", Icon::Error, Buttons::Ok);
      break;
  }
  // A Yes whose save fails counts like Cancel: the command must stop, or the change would be lost
  // after the user asked to keep it.
  const bool goes_on = c.reply == Reply::Unmodified || c.reply == Reply::No || c.reply == Reply::Yes;
  // New and Open reach their file dialog only when they go on, and nullopt cancels it. Queued for
  // a stopped command, the answer would stay unused and fail the AllAnswered check.
  if (goes_on && c.command == Command::New) h.dialogs.AnswerSaveFile(std::nullopt);
  if (goes_on && c.command == Command::Open) h.dialogs.AnswerOpenFile(std::nullopt);

  switch (c.command) {
    case Command::New:
      h.Menu(kIdNew);
      break;
    case Command::Open:
      h.Menu(kIdOpen);
      break;
    case Command::Close:
      h.Menu(kIdClose);
      break;
    case Command::Quit:
      h.Menu(kIdQuit);
      break;
    case Command::CloseBox:
      h.CloseBox();
      break;
  }
  EXPECT_TRUE(h.dialogs.AllAnswered());
  // Only a successful Yes may put the change on disk; after No the file still has its old content.
  EXPECT_EQ(c.reply == Reply::Yes, data.SavedWithChange());

  // A stopped command leaves the window, the dataset, its path and the modified flag as they were,
  // and no editor opens.
  if (!goes_on) {
    EXPECT_FALSE(h.WindowGone());
    EXPECT_TRUE(h.context.dataset_loaded);
    EXPECT_TRUE(h.context.dataset.modified);
    EXPECT_EQ(path_before, h.context.dataset.path);
    EXPECT_EQ(0, h.editor_opened);
    return;
  }
  EXPECT_FALSE(h.context.dataset.modified);
  switch (c.command) {
    // Cancelling the file dialog does not undo New: the template's tree is loaded under the
    // default name and the editor opens.
    case Command::New:
      EXPECT_TRUE(h.context.dataset_loaded);
      EXPECT_EQ("Untitled.xml", h.context.dataset.path);
      EXPECT_EQ("Plan", TreeOutline(h.context.dataset.root.item));
      EXPECT_EQ(1, h.editor_opened);
      break;
    // Open ends like Close here, because the old dataset is dropped even though the file dialog
    // was cancelled.
    case Command::Open:
    case Command::Close:
      EXPECT_FALSE(h.context.dataset_loaded);
      EXPECT_EQ("", h.context.dataset.path);
      EXPECT_FALSE(h.WindowGone());
      break;
    case Command::Quit:
    case Command::CloseBox:
      EXPECT_TRUE(h.WindowGone());
      EXPECT_FALSE(h.context.dataset_loaded);
      EXPECT_EQ("", h.context.dataset.path);
      break;
  }
}

// Every command with every reply: 5 times 6 gives 30 cases.
std::vector<DiscardCase> AllDiscardCases() {
  std::vector<DiscardCase> cases;
  for (Command command : {Command::New, Command::Open, Command::Close, Command::Quit, Command::CloseBox})
    for (Reply reply :
         {Reply::Unmodified, Reply::Cancel, Reply::No, Reply::Yes, Reply::YesReadOnly, Reply::YesSaveFails})
      cases.push_back({command, reply});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Commands, DiscardQuestion, ::testing::ValuesIn(AllDiscardCases()),
                         [](const ::testing::TestParamInfo<DiscardCase>& info) { return Name(info.param); });

TEST(SaveCommand, WritesTheDatasetAndClearsTheModifiedFlag) {
  OpenDataset data;
  FrameHarness h;
  h.LoadAsOpened(data.path);
  data.Change(h);
  h.Menu(kIdSave);
  EXPECT_TRUE(data.SavedWithChange());
  EXPECT_FALSE(h.context.dataset.modified);
  EXPECT_TRUE(FileExists(data.path + ".bak"));  // saved through the backup rotation
}

// No confirm question comes first; Save goes straight to the error, and the change stays in
// memory, still marked as unsaved.
TEST(SaveCommand, RefusesAReadOnlyDataset) {
  OpenDataset data;
  FrameHarness h;
  h.LoadAsOpened(data.path);
  data.Change(h);
  h.context.dataset.read_only = true;
  h.dialogs.ExpectMessage(kReadOnlySave, "Error", Icon::Error, Buttons::Ok);
  h.Menu(kIdSave);
  EXPECT_FALSE(data.SavedWithChange());
  EXPECT_TRUE(h.context.dataset.modified);
}

// If the flag were cleared here, a later Close would drop the change without asking, as in the
// Unmodified cases.
TEST(SaveCommand, AFailedSaveKeepsTheModifiedFlag) {
  OpenDataset data;
  FrameHarness h;
  h.LoadAsOpened(data.path);
  data.Change(h);
  h.context.dataset.path = data.dir.File("no-such-directory/project.xml");
  h.dialogs.ExpectMessage(kCouldNotSave, "Error", Icon::Error, Buttons::Ok);
  h.Menu(kIdSave);
  EXPECT_TRUE(h.context.dataset.modified);
}

// With no dataset loaded the tree in memory is empty or stale: Save and Save
// as refuse instead of writing it over a file.
TEST(SaveCommand, SaveAndSaveAsWithoutADatasetWriteNothing) {
  OpenDataset data;
  ScopedCwd cwd(data.dir.path());
  FrameHarness h;
  h.LoadAsOpened(data.path);
  h.Menu(kIdClose);  // the items stay in memory, the path is gone
  ASSERT_FALSE(h.context.dataset_loaded);
  const std::string before = ReadFile(data.path);
  h.context.dataset.path = data.path;  // even a stale path is not written to
  h.dialogs.ExpectMessage(kNothingToSave, "Sorry!", Icon::Exclamation, Buttons::Ok);
  h.Menu(kIdSave);
  h.dialogs.ExpectMessage(kNothingToSave, "Sorry!", Icon::Exclamation, Buttons::Ok);
  h.Menu(kIdSaveAs);
  EXPECT_EQ(before, ReadFile(data.path));
  // A save that had got as far as the backup rotation would have left this file.
  EXPECT_FALSE(FileExists(data.path + ".bak"));
  EXPECT_FALSE(h.context.dataset_loaded);
}

TEST(SaveAsCommand, SavesUnderTheNewNameAndWorksOnFromThere) {
  OpenDataset data;
  FrameHarness h;
  h.LoadAsOpened(data.path);
  data.Change(h);
  const std::string other = data.dir.File("other.xml");
  h.dialogs.AnswerSaveFile(other);
  h.Menu(kIdSaveAs);
  // An ASSERT, because the next line indexes the first call and must not run on an empty list.
  ASSERT_EQ(1u, h.dialogs.calls().size());
  const FileDialogSpec& request = h.dialogs.calls()[0].file;
  EXPECT_EQ("Save dataset under new filename", request.message);
  EXPECT_EQ(".", request.default_directory);
  EXPECT_EQ(data.path, request.default_file);
  EXPECT_EQ("xml", request.default_extension);
  EXPECT_EQ("*.xml", request.wildcard);
  EXPECT_TRUE(request.overwrite_prompt);
  EXPECT_EQ(other, h.context.dataset.path);
  EXPECT_EQ(other, h.StatusText());
  EXPECT_TRUE(h.context.dataset_loaded);
  EXPECT_FALSE(h.context.dataset.modified);
  EXPECT_NE(std::string::npos, ReadFile(other).find("Changed"));
  EXPECT_FALSE(data.SavedWithChange());  // the old file is left alone

  // The commands go on working on the dataset under its new name.
  h.Menu(kIdEditData);
  EXPECT_EQ(1, h.editor_opened);
  // Pruning shows two messages, answered in order with Yes and Ok; their texts are not compared
  // here.
  h.dialogs.AnswerNextMessage(Answer::Yes);
  h.dialogs.AnswerNextMessage(Answer::Ok);
  h.Menu(kIdPruneB);
  // No file dialog is queued: Save writes straight to other.xml, which is now the dataset's path.
  h.Menu(kIdSave);
  EXPECT_EQ(std::string::npos, ReadFile(other).find("Only_A"));
}

// Save as is the way out for a read-only dataset, so it has to offer its dialog in both states,
// and cancelling must not change the read-only flag.
TEST(SaveAsCommand, CancelledLeavesEverythingAsBefore) {
  for (bool read_only : {false, true}) {
    SCOPED_TRACE(read_only ? "read-only" : "writable");
    OpenDataset data;
    FrameHarness h;
    h.LoadAsOpened(data.path);
    data.Change(h);
    h.context.dataset.read_only = read_only;
    h.dialogs.AnswerSaveFile(std::nullopt);
    h.Menu(kIdSaveAs);
    EXPECT_EQ(data.path, h.context.dataset.path);
    EXPECT_TRUE(h.context.dataset_loaded);
    EXPECT_EQ(read_only, h.context.dataset.read_only);
    EXPECT_TRUE(h.context.dataset.modified);
    EXPECT_FALSE(data.SavedWithChange());
  }
}

TEST(NewCommand, StartsFromTheTemplateInTheWorkingDirectory) {
  OpenDataset data;
  ScopedCwd cwd(data.dir.path());
  FrameHarness h;
  const std::string chosen = data.dir.File("fresh.xml");
  h.dialogs.AnswerSaveFile(chosen);
  h.Menu(kIdNew);
  ASSERT_EQ(1u, h.dialogs.calls().size());
  const FileDialogSpec& request = h.dialogs.calls()[0].file;
  EXPECT_EQ("Save dataset under new filename", request.message);
  EXPECT_EQ(".", request.default_directory);
  EXPECT_EQ("Untitled.xml", request.default_file);
  EXPECT_EQ("xml", request.default_extension);
  EXPECT_EQ("*.xml", request.wildcard);
  EXPECT_TRUE(request.overwrite_prompt);
  EXPECT_EQ(chosen, h.context.dataset.path);
  EXPECT_EQ(chosen, h.StatusText());
  EXPECT_TRUE(h.context.dataset_loaded);
  EXPECT_EQ(1, h.editor_opened);
  // No Save command was fired: New itself writes the template's content to the chosen file.
  EXPECT_NE(std::string::npos, ReadFile(chosen).find("from the template"));
}

// After a cancel the dataset exists only in memory until Save. Its path is relative, so ScopedCwd
// is what makes Save write into the temporary directory.
TEST(NewCommand, CancelledKeepsUntitledAndSavingWritesItHere) {
  OpenDataset data;
  ScopedCwd cwd(data.dir.path());
  FrameHarness h;
  h.dialogs.AnswerSaveFile(std::nullopt);
  h.Menu(kIdNew);
  EXPECT_EQ("Untitled.xml", h.context.dataset.path);
  EXPECT_EQ("Untitled.xml", h.StatusText());
  EXPECT_EQ(1, h.editor_opened);
  EXPECT_FALSE(FileExists(data.dir.File("Untitled.xml")));
  h.Menu(kIdSave);
  EXPECT_NE(std::string::npos, ReadFile(data.dir.File("Untitled.xml")).find("from the template"));
}

// The two passes miss the template differently: the first directory is empty, while the second
// holds only .template.xml, which shows that the DO-254 mode does not fall back to it. No file
// dialog is queued, since New fails before asking for a name, and the dataset loaded earlier is
// gone afterwards.
TEST(NewCommand, WithoutATemplateNoDatasetIsLoaded) {
  for (bool do254 : {false, true}) {
    SCOPED_TRACE(do254 ? "DO-254" : "DO-178B");
    OpenDataset data;  // holds .template.xml, not .template254.xml
    TempDir empty("no-template");
    ScopedCwd cwd(do254 ? data.dir.path() : empty.path());
    FrameHarness h(false, do254);
    h.LoadAsOpened(data.path);
    const std::string name = do254 ? ".template254.xml" : ".template.xml";
    h.dialogs.ExpectMessage("Could not load " + name + ".\nError code #101", "Error", Icon::Error, Buttons::Ok);
    h.Menu(kIdNew);
    EXPECT_FALSE(h.context.dataset_loaded);
    EXPECT_EQ("", h.context.dataset.path);
    EXPECT_EQ(0, h.editor_opened);
  }
}

TEST(OpenCommand, LoadsTheChosenFileAndOpensTheEditor) {
  OpenDataset data;
  FrameHarness h;
  // Open starts its dialog in the project directory, whereas Save as and New start theirs in ".".
  h.context.settings.project_directory = data.dir.path();
  h.dialogs.AnswerOpenFile(data.path);
  h.Menu(kIdOpen);
  ASSERT_EQ(1u, h.dialogs.calls().size());
  const FileDialogSpec& request = h.dialogs.calls()[0].file;
  EXPECT_EQ("Open existing dataset", request.message);
  EXPECT_EQ(data.dir.path(), request.default_directory);
  EXPECT_EQ("", request.default_file);
  EXPECT_EQ("xml", request.default_extension);
  EXPECT_EQ("*.xml", request.wildcard);
  EXPECT_TRUE(request.must_exist);
  EXPECT_TRUE(h.context.dataset_loaded);
  EXPECT_EQ(data.path, h.context.dataset.path);
  EXPECT_EQ(data.path, h.StatusText());
  EXPECT_EQ(1, h.editor_opened);
  EXPECT_NE(nullptr, FindItem(h.context.dataset.root.item, "Deep B"));
}

TEST(OpenCommand, ACutOffNestedTextShowsCode9AndWhereTheTextBegins) {
  OpenDataset data;
  const std::string head = "<Project>\n<Outer>outer text\n<Inner>";
  const std::string cut = data.dir.File("cut.xml");
  WriteFile(cut, head + "inner text that never ends");
  FrameHarness h;
  h.LoadAsOpened(data.path);
  h.dialogs.AnswerOpenFile(cut);
  // After the code and position, the line, the column, the item and the cause.
  h.dialogs.ExpectMessage(
      "Could not load the file.\nError code #9@" + std::to_string(head.size()) +
          "\nLine 3, column 8, in item \"Outer\" > \"Inner\": the file ends inside the item's text.",
      "Error", Icon::Error, Buttons::Ok);
  h.Menu(kIdOpen);
  EXPECT_FALSE(h.context.dataset_loaded);
  EXPECT_EQ("", h.context.dataset.path);
  EXPECT_EQ(0, h.editor_opened);
  EXPECT_EQ(-1, LastLoadError().position);  // shown once, then cleared
}

// The record holds 3, as for an item that could not be allocated; the
// message adds the place and the nesting limit as its cause on a line of its own.
TEST(OpenCommand, AFileTooDeepForTheReaderSaysSo) {
  OpenDataset data;
  std::string file = "<Project>\n";
  for (long level = 0; level <= kMaxItemNesting; ++level) file += "<Level>text\n";
  const std::string deep = data.dir.File("deep.xml");
  WriteFile(deep, file);
  FrameHarness h;
  h.LoadAsOpened(data.path);
  h.dialogs.AnswerOpenFile(deep);
  h.dialogs.ExpectMessage("Could not load the file.\nError code #3@" + std::to_string(file.rfind("<Level>")) +
                              "\nLine 202, column 1, in item \"Level\" > \"Level\" > (194 more) > \"Level\" > "
                              "\"Level\" > \"Level\" > \"Level\": items nest more than 200 levels deep.",
                          "Error", Icon::Error, Buttons::Ok);
  h.Menu(kIdOpen);
  EXPECT_FALSE(h.context.dataset_loaded);
  EXPECT_FALSE(LastLoadError().nesting_limit);  // shown once, then cleared
}

const std::string kEmptyFileCause = "The file ends before or inside the root start tag, or the root tag is too long.";

TEST(OpenCommand, AFailureWithoutAPositionShowsTheResultCode) {
  OpenDataset data;
  const std::string empty = data.dir.File("empty.xml");
  WriteFile(empty, "");
  FrameHarness h;
  // The load error record outlives a single test, so a position left by an earlier one is removed
  // first.
  ClearLoadError();
  h.dialogs.AnswerOpenFile(empty);
  h.dialogs.ExpectMessage("Could not load the file.\nError code #102\n" + kEmptyFileCause, "Error", Icon::Error,
                          Buttons::Ok);
  h.Menu(kIdOpen);
  EXPECT_FALSE(h.context.dataset_loaded);
  EXPECT_EQ("", h.context.dataset.path);
}

// The reader keeps the record of an earlier failure through failures that
// never reach the items: after New could not read a cut-off template, the
// Open message for an empty file must show that file's code, not the template's.
TEST(OpenCommand, AnEarlierFailuresRecordIsNotShownForThisFile) {
  OpenDataset data;
  // Replaces the good template written by OpenDataset with one that breaks off inside a nested
  // item.
  WriteFile(data.dir.File(".template.xml"), "<Template>\n<Plan>plan text\n<Inner>inner text that never ends");
  const std::string empty = data.dir.File("empty.xml");
  WriteFile(empty, "");
  ScopedCwd cwd(data.dir.path());
  FrameHarness h;
  h.dialogs.AnswerNextMessage(Answer::Ok);  // New: "Could not load .template.xml."
  h.Menu(kIdNew);
  // Confirms that New really left a record with a position behind; without it, the check on the
  // Open message would prove nothing.
  ASSERT_EQ(9, LastLoadError().code);
  ASSERT_GE(LastLoadError().position, 0);
  h.dialogs.AnswerOpenFile(empty);
  h.dialogs.ExpectMessage("Could not load the file.\nError code #102\n" + kEmptyFileCause, "Error", Icon::Error,
                          Buttons::Ok);
  h.Menu(kIdOpen);
  EXPECT_FALSE(h.context.dataset_loaded);
}

}  // namespace
}  // namespace rurirud::testing

namespace rurirud::testing {
namespace {

// New and Open hand the dataset to the real editor, modal over the window;
// when it returns the status line shows the dataset's file name.
TEST(EditorHandOver, NewAndOpenShowTheRealEditor) {
  OpenDataset data;
  ScopedCwd cwd(data.dir.path());
  for (int command : {int{kIdOpen}, int{kIdNew}}) {
    SCOPED_TRACE(command);
    FrameHarness h;
    // The other tests only count openings through editor_opened; here the opener is replaced by
    // one that runs OpenEditor.
    h.frame->SetEditorOpener([](wxFrame* frame, AppContext& context) { OpenEditor(frame, context); });
    std::string title;
    wxWindow* parent = nullptr;
    // Has to exist before the command is fired, because the modal editor holds up h.Menu until
    // something closes it. The title and parent are copied out while the dialog is still there.
    ModalDialogCloser closer([&](wxDialog& editor) {
      title = std::string(editor.GetTitle().utf8_str());
      parent = editor.GetParent();
    });
    if (command == kIdOpen) h.dialogs.AnswerOpenFile(data.path);
    if (command == kIdNew) h.dialogs.AnswerSaveFile(std::nullopt);
    h.Menu(command);
    EXPECT_TRUE(closer.closed());
    EXPECT_EQ("DO-178B documentation dataset editor", title);
    EXPECT_EQ(h.frame, parent);
    EXPECT_EQ(command == kIdOpen ? data.path : "Untitled.xml", h.StatusText());
    ProcessPending();
  }
}

}  // namespace
}  // namespace rurirud::testing
