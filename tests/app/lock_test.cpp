// The main window with the real lock server: two windows (each with its
// own context and connection) and a raw client compete for datasets.
#include <gtest/gtest.h>

#include "app/rurirud_app.h"
#include "dataset/dataset_reader.h"
#include "lock/lock_client.h"
#include "tests/app/frame_harness.h"
#include "tests/app/lock_server_process.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

const char kReadOnlyCaption[] = "Open read-only?";
const char kReadOnlyText[] =
    "Would you like to open this file read-only?\nThis is recommended if you don't want to edit\n"
    "the database, since it allows others to edit\nand/or view the database.  You'll still be\n"
    "allowed to edit the database in read-only mode\nbut you'll only be able to use \"save-as\" if\n"
    "you want to save your work.";
const char kProblemCaption[] = "Database-lock problem";
// Yes to this question leads on to kSureText; No ends the attempt without a lock.
const char kProblemText[] =
    "The chosen database name cannot be locked.\nProbably it is in use, so this operation\n"
    "cannot be completed.  If you are SURE the\ndatabase not in use (perhaps because you\n"
    "think Rurirud was previously prematurely\naborted), then I can unlock it for you.";
const char kSureCaption[] = "Are you sure?";
const char kSureText[] =
    "This is dangerous, since if the database\nactually is in use, you may end up overwriting\n"
    "another developer's changes.  Furthermore, if\nanother user IS using the database and closes\n"
    "it later, YOUR copy will be unlocked.  It is\nbest to ask all other users first.  Proceed?";

class LockedDatasets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(server.port(), 0) << "lock server start line: \"" << server.start_line() << "\"";
    WriteFile(shared, SmallDatasetText());
    ASSERT_GE(ConnectLockServer(raw, "127.0.0.1", server.port()), 0);
  }
  void TearDown() override { DisconnectLockServer(raw); }

  // Gives a window its own connection to the server.
  void Connect(FrameHarness& h) {
    h.context.settings.lock_server_host = "127.0.0.1";
    h.context.settings.lock_server_port = server.port();
    ASSERT_GE(ConnectLockServer(h.context.lock, "127.0.0.1", server.port()), 0);
  }
  // Whether the raw client could take `name` now (it gives it back at once).
  bool Free(const std::string& name) {
    // A reply of 1 is a grant. The probe must hand the lock back, or the next window to ask for
    // the same name would be refused by the test itself.
    if (SendLockRequest(raw, name) != 1) return false;
    EXPECT_EQ(1, SendUnlockRequest(raw, name));
    return true;
  }
  // Call this before the menu command, because the dialog is answered while the command runs. No
  // means open for writing and so asks for the lock; Yes means read-only and asks for none.
  void ExpectReadOnlyQuestion(FrameHarness& h, Answer answer) {
    h.dialogs.ExpectMessage(kReadOnlyText, kReadOnlyCaption, Icon::Question, Buttons::YesNo, answer);
  }

  // The order of these members matters: shared is built from dir, so dir has to be declared first.
  // The server is declared before the client, so it is destroyed after it.
  LockServerProcess server;
  TempDir dir{"locks"};
  std::string shared = dir.File("shared.xml");
  LockClient raw;
};

TEST_F(LockedDatasets, TwoWindowsCompeteThroughOpenReadOnlyAndForcedUnlock) {
  FrameHarness a, b;
  Connect(a);
  Connect(b);

  // A opens the dataset for writing and holds its lock.
  a.dialogs.AnswerOpenFile(shared);
  ExpectReadOnlyQuestion(a, Answer::No);
  a.Menu(kIdOpen);
  ASSERT_TRUE(a.context.dataset_loaded);
  EXPECT_FALSE(a.context.dataset.read_only);
  EXPECT_FALSE(Free("shared.xml"));

  // B is refused and does not force it: nothing is opened.
  b.dialogs.AnswerOpenFile(shared);
  ExpectReadOnlyQuestion(b, Answer::No);
  // The lock is asked for after the read-only question, so the two expectations stand in that
  // order. No leaves A's lock alone.
  b.dialogs.ExpectMessage(kProblemText, kProblemCaption, Icon::Error, Buttons::YesNo, Answer::No);
  b.Menu(kIdOpen);
  EXPECT_FALSE(b.context.dataset_loaded);
  EXPECT_EQ("", b.context.dataset.path);
  EXPECT_EQ(0, b.editor_opened);

  // B opens it read-only: no lock; neither Save nor the Yes of the question writes it.
  b.dialogs.AnswerOpenFile(shared);
  // A still holds the lock here, yet no lock problem is expected, since reading needs no lock.
  ExpectReadOnlyQuestion(b, Answer::Yes);
  b.Menu(kIdOpen);
  ASSERT_TRUE(b.context.dataset_loaded);
  EXPECT_TRUE(b.context.dataset.read_only);
  EXPECT_EQ(1, b.editor_opened);
  // Set by hand in place of an edit, so that Close has changes to ask about.
  b.context.dataset.modified = true;
  b.dialogs.ExpectMessage("This file was opened read-only.\nPlease use /File/SaveAs instead.", "Error", Icon::Error,
                          Buttons::Ok);
  b.Menu(kIdSave);
  b.dialogs.ExpectMessage("The dataset has changed.  These changes will be lost.\nSave the dataset before continuing?",
                          "Confirm", Icon::Question, Buttons::YesNoCancel, Answer::Yes);
  b.dialogs.ExpectMessage("This file was opened read-only.\nIt can only be saved with SaveAs.", "Error", Icon::Error,
                          Buttons::Ok);
  // Yes tries to save, the save is refused, and Close is then abandoned, so the dataset stays
  // loaded and the changes are not lost.
  b.Menu(kIdClose);
  EXPECT_TRUE(b.context.dataset_loaded);
  EXPECT_EQ(SmallDatasetText(), ReadFile(shared));

  // Save as to another name takes the lock of that name.
  const std::string mine = dir.File("mine.xml");
  // The new name has no other holder, so no lock question is expected. Saving there also turns the
  // read-only dataset into a writable one.
  b.dialogs.AnswerSaveFile(mine);
  b.Menu(kIdSaveAs);
  EXPECT_EQ(mine, b.context.dataset.path);
  EXPECT_FALSE(b.context.dataset.read_only);
  EXPECT_FALSE(b.context.dataset.modified);
  EXPECT_TRUE(FileExists(mine));
  EXPECT_FALSE(Free("mine.xml"));
  // Save as cleared the modified flag, so Close asks nothing before it gives up the lock.
  b.Menu(kIdClose);  // releases it
  EXPECT_TRUE(Free("mine.xml"));

  // B forces the lock of the shared dataset away from A.
  b.dialogs.AnswerOpenFile(shared);
  ExpectReadOnlyQuestion(b, Answer::No);
  // Forcing takes two Yes answers in a row, first to the problem and then to the warning. After
  // them B gets the dataset for writing although A still has it open.
  b.dialogs.ExpectMessage(kProblemText, kProblemCaption, Icon::Error, Buttons::YesNo, Answer::Yes);
  b.dialogs.ExpectMessage(kSureText, kSureCaption, Icon::Question, Buttons::YesNo, Answer::Yes);
  b.Menu(kIdOpen);
  EXPECT_TRUE(b.context.dataset_loaded);
  EXPECT_FALSE(b.context.dataset.read_only);
  // This shows that the name is locked, not by whom; the close of A below shows what sharing the
  // name leads to.
  EXPECT_FALSE(Free("shared.xml"));

  // As the warning says: when A closes, B's lock goes too.
  a.Menu(kIdClose);
  EXPECT_TRUE(Free("shared.xml"));

  DisconnectLockServer(a.context.lock);
  DisconnectLockServer(b.context.lock);
}

// Each failed Save as must leave the dataset as it was before the command. The test goes through a
// writable dataset, a read-only one and a new one, with the name refused in each case and the
// dialog cancelled in the first two.
TEST_F(LockedDatasets, SaveAsOntoALockedNamePutsBackThePathFlagsAndLock) {
  FrameHarness a;
  Connect(a);
  a.dialogs.AnswerOpenFile(shared);
  ExpectReadOnlyQuestion(a, Answer::No);
  a.Menu(kIdOpen);
  ASSERT_TRUE(a.context.dataset_loaded);
  a.context.dataset.modified = true;

  // The raw client keeps this lock until TearDown, because every refusal further down depends on
  // it.
  ASSERT_EQ(1, SendLockRequest(raw, "taken.xml"));
  const std::string taken = dir.File("taken.xml");
  a.dialogs.AnswerSaveFile(taken);
  a.dialogs.ExpectMessage(kProblemText, kProblemCaption, Icon::Error, Buttons::YesNo, Answer::No);
  a.Menu(kIdSaveAs);
  EXPECT_EQ(shared, a.context.dataset.path);
  EXPECT_TRUE(a.context.dataset_loaded);
  EXPECT_FALSE(a.context.dataset.read_only);
  // The flag was set before the command, so finding it still set shows that a failed save does not
  // pass for a real one.
  EXPECT_TRUE(a.context.dataset.modified);
  EXPECT_FALSE(FileExists(taken));
  EXPECT_FALSE(Free("shared.xml"));  // the old lock is held again

  // Cancelled: the same.
  a.dialogs.AnswerSaveFile(std::nullopt);
  a.Menu(kIdSaveAs);
  EXPECT_EQ(shared, a.context.dataset.path);
  EXPECT_TRUE(a.context.dataset_loaded);
  EXPECT_FALSE(Free("shared.xml"));

  // A read-only dataset comes back read-only, without a lock.
  a.context.dataset.modified = false;
  // With the modified flag cleared above, Close asks nothing. It also releases the lock, so the
  // read-only round starts with shared.xml free.
  a.Menu(kIdClose);
  a.dialogs.AnswerOpenFile(shared);
  ExpectReadOnlyQuestion(a, Answer::Yes);
  a.Menu(kIdOpen);
  ASSERT_TRUE(a.context.dataset.read_only);
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "refused");
    a.dialogs.AnswerSaveFile(cancel ? std::nullopt : std::optional<std::string>(taken));
    // Cancelling ends the command before any name is chosen, so the lock problem is expected in
    // the refused round alone.
    if (!cancel) a.dialogs.ExpectMessage(kProblemText, kProblemCaption, Icon::Error, Buttons::YesNo, Answer::No);
    a.Menu(kIdSaveAs);
    EXPECT_EQ(shared, a.context.dataset.path);
    EXPECT_TRUE(a.context.dataset_loaded);
    EXPECT_TRUE(a.context.dataset.read_only);
    // Restoring must not take a lock the dataset never had: the name is still free after both
    // rounds.
    EXPECT_TRUE(Free("shared.xml"));
    EXPECT_FALSE(FileExists(taken));
  }

  // A refused lock on New keeps "Untitled.xml".
  a.context.dataset.modified = false;
  WriteFile(dir.File(".template.xml"), SmallDatasetText());
  // New builds its dataset from this template and then asks for a file name. Here the name is the
  // locked one, so the new dataset stays loaded but unsaved under its default name.
  a.context.settings.template_file_name = dir.File(".template.xml");
  a.dialogs.AnswerSaveFile(taken);
  a.dialogs.ExpectMessage(kProblemText, kProblemCaption, Icon::Error, Buttons::YesNo, Answer::No);
  a.Menu(kIdNew);
  EXPECT_EQ("Untitled.xml", a.context.dataset.path);
  EXPECT_EQ("Untitled.xml", a.StatusText());
  EXPECT_TRUE(a.context.dataset_loaded);
  EXPECT_FALSE(FileExists(taken));
  EXPECT_TRUE(Free("shared.xml"));  // New released the old dataset
  DisconnectLockServer(a.context.lock);
}

// The dataset is read into the tree first, and TakeCommandLineDataset then decides whether it
// counts as open. When the lock is refused, dataset_loaded stays false and the path stays empty,
// even though the file itself loaded without error.
TEST_F(LockedDatasets, ACommandLineDatasetIsOpenedOnlyWithItsLock) {
  // The locked round comes first and each round has its own window, so nothing carries over but
  // the raw client's lock, which is given up at the end of that round.
  for (bool locked_elsewhere : {true, false}) {
    SCOPED_TRACE(locked_elsewhere ? "locked elsewhere" : "free");
    FrameHarness a;
    Connect(a);
    ASSERT_EQ(0, LoadDataset(shared, a.context.dataset.root.item, false));
    a.context.command_line_dataset_path = shared;
    a.context.command_line_dataset_loaded = true;
    if (locked_elsewhere) {
      ASSERT_EQ(1, SendLockRequest(raw, "shared.xml"));
    }
    ExpectReadOnlyQuestion(a, Answer::No);
    if (locked_elsewhere) {
      a.dialogs.ExpectMessage(kProblemText, kProblemCaption, Icon::Error, Buttons::YesNo, Answer::No);
    }
    TakeCommandLineDataset(a.context, *a.frame);
    EXPECT_EQ(!locked_elsewhere, a.context.dataset_loaded);
    EXPECT_EQ(locked_elsewhere ? "" : shared, a.context.dataset.path);
    EXPECT_EQ(locked_elsewhere ? "Welcome to DO-178 Rurirud (build Jan 31 2009)" : shared, a.StatusText());
    EXPECT_EQ(0, a.editor_opened);  // not opened automatically
    if (locked_elsewhere) {
      // Without this the second round would find the name still locked and meet a question it does
      // not expect.
      ASSERT_EQ(1, SendUnlockRequest(raw, "shared.xml"));
    } else {
      EXPECT_FALSE(Free("shared.xml"));
    }
    DisconnectLockServer(a.context.lock);  // the server drops what it held
  }
}

}  // namespace
}  // namespace rurirud::testing
