// The real program on the example project, driven by real input events from
// xdotool on the test's Xvfb display: Edit data from the menu, a click on a
// tree entry, text typed with key events, a click on another entry, the save
// button, and the saved file read back.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "dataset/dataset_reader.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

std::string Shell(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
  pclose(pipe);
  return out;
}

struct Geometry {
  int x = -1;
  int y = -1;
};

// Waits (bounded) for a window whose name matches and gives its position.
Geometry WaitForWindow(const std::string& name) {
  const std::string id = Shell("timeout 20 xdotool search --sync --onlyvisible --name '" + name + "' | head -n1");
  Geometry g;
  if (id.empty()) return g;
  const std::string shell = Shell("xdotool getwindowgeometry --shell " + id);
  const auto value = [&shell](const char* key) {
    const std::size_t at = shell.find(std::string("\n") + key + "=");
    return at == std::string::npos ? -1 : std::atoi(shell.c_str() + at + std::string(key).size() + 2);
  };
  g.x = value("X");
  g.y = value("Y");
  return g;
}

void Click(const Geometry& window, int dx, int dy) {
  Shell("xdotool mousemove " + std::to_string(window.x + dx) + " " + std::to_string(window.y + dy) + " click 1");
  usleep(400 * 1000);
}

class RunningProgram {
 public:
  RunningProgram(const std::string& directory, const std::vector<std::string>& args, const std::string& log) {
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(127);
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
      }
      std::vector<char*> argv;
      for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
  }
  ~RunningProgram() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    for (int i = 0; i < 50; ++i) {
      if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
      usleep(100 * 1000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }

 private:
  pid_t pid_ = -1;
};

TEST(EditorRealInput, TypedTextReachesTheSavedFile) {
  const std::string example = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity";
  if (!FileExists(example + "/fuel-quantity.xml")) GTEST_SKIP() << "no example project";
  if (Shell("command -v xdotool").empty()) GTEST_SKIP() << "xdotool is not installed";
  TempDir dir("real-input");
  for (const char* name : {"fuel-quantity.xml", "fqis-logo.jpg", "fuel-system.jpg"})
    WriteFile(dir.File(name), ReadFile(example + "/" + name));
  RunningProgram program(dir.path(), {BinPath("Rurirud"), "-l=0", "-c", "fuel-quantity.xml"}, dir.File("program.log"));

  const Geometry frame = WaitForWindow("^DO-178B Rurirud$");
  ASSERT_GE(frame.x, 0) << ReadFile(dir.File("program.log"));
  Click(frame, 58, 11);  // the "Edit" menu
  Click(frame, 98, 36);  // "Edit data"
  const Geometry editor = WaitForWindow("documentation dataset editor");
  ASSERT_GE(editor.x, 0) << ReadFile(dir.File("program.log"));
  usleep(500 * 1000);

  Click(editor, 100, 76);   // the second tree entry: Project Overall Information
  Click(editor, 700, 500);  // into the item text
  Shell("xdotool key ctrl+End");
  Shell("xdotool type --delay 15 ' Typed with real keys.'");
  usleep(300 * 1000);
  Click(editor, 100, 99);  // the third entry
  Click(editor, 81, 20);   // the save button, fourth in the tool row
  const Geometry saved = WaitForWindow("^Status$");
  ASSERT_GE(saved.x, 0) << "no \"File saved.\" box";
  Shell("xdotool key Return");

  RootItem root;
  ASSERT_EQ(LoadDataset(dir.File("fuel-quantity.xml"), root.item, false), 0);
  ASSERT_NE(root.item.child, nullptr);
  EXPECT_EQ(root.item.child->title, "Project Overall Information");
  const std::string text = root.item.child->text;
  EXPECT_NE(text.find("Typed with real keys."), std::string::npos) << text;
  EXPECT_TRUE(FileExists(dir.File("fuel-quantity.xml.bak")));
}

}  // namespace
}  // namespace rurirud::testing
