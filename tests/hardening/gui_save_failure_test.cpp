// Saves from the main window's menu and from the editor when the disk is
// full (a file-size limit on this process while the save runs) and when the
// dataset's directory has been removed: the message comes, the modified flag
// stays set, the files on disk and the edited tree in memory are untouched,
// and the next save, once there is room again, writes the edit.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/rurirud_frame.h"
#include "dataset/dataset_reader.h"
#include "editor/xml_editor_dialog.h"
#include "tests/app/frame_harness.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

const char kCouldNotSave[] = "Could not save the file.";
const std::string kEdit = "Edited text that must not be lost. " + std::string(4096, 'e');

// Files of this process may not grow beyond `bytes` while it lives; a write
// past the limit fails with EFBIG, as one on a full disk fails with ENOSPC.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_handler_);
  }

 private:
  rlimit saved_{};
  void (*previous_handler_)(int) = nullptr;
};

enum class Fault { FullDisk, DirectoryRemoved };
enum class Via { Menu, Editor };

struct Case {
  Fault fault;
  Via via;
  const char* name;
};

class SaveFailure : public ::testing::TestWithParam<Case> {};

TEST_P(SaveFailure, MessageModifiedFlagAndNothingLost) {
  const Case c = GetParam();
  TempDir dir("gui-save-failure");
  const std::string folder = dir.File("project");
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/project.xml";
  WriteFile(path, SmallDatasetText());
  WriteFile(path + ".bak", "previous version");

  FrameHarness h;
  h.LoadAsOpened(path);
  ASSERT_NE(nullptr, h.context.dataset.root.item.child);
  std::unique_ptr<XmlEditorDialogClass> editor;
  if (c.via == Via::Editor) {
    editor = BuildEditor(nullptr, h.context);
    ASSERT_NE(nullptr, editor);
    editor->Show();
    ProcessPending();
  }
  DataItem* edited = h.context.dataset.root.item.child;
  edited->text = kEdit;
  h.context.dataset.modified = true;
  const std::string before = ReadFile(path);

  const char* caption = "Error";
  h.dialogs.ExpectMessage(kCouldNotSave, caption, Icon::Error, Buttons::Ok);
  {
    std::unique_ptr<FileSizeLimit> limit;
    if (c.fault == Fault::FullDisk) limit = std::make_unique<FileSizeLimit>(1024);
    if (c.fault == Fault::DirectoryRemoved) std::filesystem::remove_all(folder);
    if (c.via == Via::Menu) {
      h.Menu(kIdSave);
    } else {
      editor->SaveFromEditor();
    }
  }
  EXPECT_TRUE(h.dialogs.AllAnswered()) << c.name;
  EXPECT_TRUE(h.context.dataset.modified) << c.name;
  EXPECT_EQ(kEdit, edited->text) << c.name;
  if (c.fault == Fault::FullDisk) {
    EXPECT_EQ(before, ReadFile(path)) << c.name;
    EXPECT_EQ("previous version", ReadFile(path + ".bak")) << c.name;
    EXPECT_FALSE(FileExists(path + ".bk2")) << c.name;
  } else {
    EXPECT_FALSE(FileExists(path)) << c.name;  // nothing came back from nowhere
    std::filesystem::create_directories(folder);
  }

  // With room again the same command saves the edit.
  if (c.via == Via::Editor) {
    h.dialogs.ExpectMessage("File saved.", "Status", Icon::Information, Buttons::Ok);
    editor->SaveFromEditor();
  } else {
    h.Menu(kIdSave);
  }
  EXPECT_FALSE(h.context.dataset.modified) << c.name;
  RootItem reloaded;
  ASSERT_EQ(0, LoadDataset(path, reloaded.item, false)) << c.name;
  ASSERT_NE(nullptr, reloaded.item.child);
  EXPECT_EQ(kEdit.substr(0, kEdit.find_last_not_of(' ') + 1), reloaded.item.child->text) << c.name;
  if (editor) {
    editor->ForgetTreeEntries();
    editor.reset();
    ProcessPending();
  }
}

INSTANTIATE_TEST_SUITE_P(Hardening, SaveFailure,
                         ::testing::Values(Case{Fault::FullDisk, Via::Menu, "MenuFullDisk"},
                                           Case{Fault::FullDisk, Via::Editor, "EditorFullDisk"},
                                           Case{Fault::DirectoryRemoved, Via::Menu, "MenuDirectoryRemoved"},
                                           Case{Fault::DirectoryRemoved, Via::Editor, "EditorDirectoryRemoved"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rurirud::testing
