// The real Rurirud started on the test's Xvfb display and driven with real
// key events through xdotool.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <thread>

#include "lock/lock_client.h"
#include "tests/app/lock_server_process.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

const char kTemplate[] = "<Framework>\n<Plan PSAC=\"YES\">from the template</Plan>\n</Framework>\n";

// xdotool is run through popen, whose pipe is closed on exec. RunProgram's
// pipes are not: a program that Start() forks in its own thread at the same
// moment inherits them and keeps this call waiting for its whole time limit.
RunResult Xdo(std::vector<std::string> args) {
  std::string command = "exec /usr/bin/timeout 20 /usr/bin/xdotool";
  for (const std::string& arg : args) {
    command += " '";
    for (char c : arg) command += c == '\'' ? std::string("'\\''") : std::string(1, c);
    command += "'";
  }
  command += " 2>/dev/null";
  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

// xdotool matches window names as regular expressions.
std::string ExactName(const std::string& title) {
  std::string pattern = "^";
  for (char c : title) {
    if (std::string(".?*+()[]{}|^$\\").find(c) != std::string::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + "$";
}

// The id of the visible window titled exactly `title`; "" after 20 seconds.
std::string WaitForWindow(const std::string& title) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    RunResult r = Xdo({"search", "--onlyvisible", "--name", ExactName(title)});
    if (r.status == 0 && !r.out.empty()) return r.out.substr(0, r.out.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

bool WaitUntilGone(const std::string& title) {
  for (int i = 0; i < 100; ++i) {
    RunResult r = Xdo({"search", "--onlyvisible", "--name", ExactName(title)});
    if (r.out.empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Gives `window` the keyboard (there is no window manager) and types `keys`.
void Keys(const std::string& window, const std::vector<std::string>& keys) {
  std::vector<std::string> args = {"windowfocus", "--sync", window, "key", "--delay", "80"};
  args.insert(args.end(), keys.begin(), keys.end());
  EXPECT_EQ(0, Xdo(args).status);
}

// A picture of `window` alone, taken from the X display as a user sees it.
std::string Screenshot(const std::string& window, const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(RURIRUD_BIN_DIR) / ".." / "screenshots";
  std::filesystem::create_directories(dir);
  std::string path = (dir / name).string();
  EXPECT_EQ(0, RunProgram({"/usr/bin/import", "-window", window, path}, ".", "", false, 30).status);
  return path;
}

// The PNG at `path` exists, has the size of `window` and is not one flat colour.
void ExpectShowsWindow(const std::string& path, const std::string& window) {
  ASSERT_TRUE(FileExists(path)) << path;
  RunResult geometry = Xdo({"getwindowgeometry", "--shell", window});
  int width = 0, height = 0;
  std::sscanf(geometry.out.c_str() + geometry.out.find("WIDTH="), "WIDTH=%d", &width);
  std::sscanf(geometry.out.c_str() + geometry.out.find("HEIGHT="), "HEIGHT=%d", &height);
  RunResult picture = RunProgram({"/usr/bin/identify", "-format", "%w %h %k", path}, ".", "", false, 30);
  int png_width = 0, png_height = 0, colours = 0;
  ASSERT_EQ(3, std::sscanf(picture.out.c_str(), "%d %d %d", &png_width, &png_height, &colours)) << picture.out;
  EXPECT_GT(width, 0);
  EXPECT_EQ(width, png_width) << path;
  EXPECT_EQ(height, png_height) << path;
  EXPECT_GT(colours, 1) << path << " is one flat colour";
}

// Starts `argv` in the background; the future gives its result.
// Closes the editor window by its close box (its only way out), then quits through the frame's File menu.
void CloseEditorAndQuit(const std::string& editor, const std::string& frame) {
  const std::string close_window = std::string(RURIRUD_SOURCE_DIR) + "/tests/support/close-window.py";
  EXPECT_EQ(0, RunProgram({"/usr/bin/python3", close_window, editor}, ".", "", false, 30).status);
  EXPECT_TRUE(WaitUntilGone("DO-178B documentation dataset editor"));
  Keys(frame, {"F10", "Up", "Return"});
}

std::future<RunResult> StartCommand(const std::vector<std::string>& argv, const std::string& dir) {
  return std::async(std::launch::async, [argv, dir] { return RunProgram(argv, dir, "", false, 90); });
}

// Starts the program with `args` in the background.
std::future<RunResult> Start(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> argv = {BinPath("Rurirud")};
  argv.insert(argv.end(), args.begin(), args.end());
  return StartCommand(argv, dir);
}

bool Ended(std::future<RunResult>& program) {
  return program.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

class RealProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    rlimit no_core{0, 0};  // the declined advisory aborts: no core files
    setrlimit(RLIMIT_CORE, &no_core);
    ASSERT_TRUE(FileExists(BinPath("Rurirud")));
    WriteFile(with_template.File(".template.xml"), kTemplate);
  }
  TempDir with_template{"program"};
  TempDir without_template{"program-empty"};
};

TEST_F(RealProgram, MenusOpenTheOptionsDialogAndQuitEndsTheProgram) {
  auto program = Start({"-c", "-l=0", "-p=" + with_template.path()}, with_template.path());
  std::string frame = WaitForWindow("DO-178B Rurirud");
  ASSERT_NE("", frame);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ExpectShowsWindow(Screenshot(frame, "main-window.png"), frame);

  // Options is the fourth menu, "Project options" its first item.
  Keys(frame, {"F10", "Right", "Right", "Right", "Down", "Return"});
  std::string dialog = WaitForWindow("Project options");
  ASSERT_NE("", dialog);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  ExpectShowsWindow(Screenshot(dialog, "project-options.png"), dialog);
  Keys(dialog, {"Escape"});
  EXPECT_TRUE(WaitUntilGone("Project options"));

  // "Quit" is the last item of the File menu.
  Keys(frame, {"F10", "Up", "Return"});
  ASSERT_TRUE(Ended(program));
  RunResult r = program.get();
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(0u, r.out.find(BinPath("Rurirud") + "\n")) << r.out;
  EXPECT_NE(std::string::npos, r.out.find("Enlarging text buffer to 32768 bytes @")) << r.out;
}

TEST_F(RealProgram, AMissingTemplateIsLookedForThenEndsWithStatus1) {
  auto program = Start({"-c", "-l=0", "-p=" + without_template.path()}, without_template.path());
  std::string locate = WaitForWindow("Please locate hidden file .template.xml");
  ASSERT_NE("", locate);
  Keys(locate, {"Escape"});
  std::string fatal = WaitForWindow("Fatal error");
  ASSERT_NE("", fatal);
  Keys(fatal, {"Return"});
  ASSERT_TRUE(Ended(program));
  RunResult r = program.get();
  EXPECT_EQ(1, r.status);
}

// In DO-254 mode the window and the template are the DO-254 ones; a
// template found through the locate dialog is loaded from where it lies.
TEST_F(RealProgram, TheLocateDialogLoadsTheTemplateTheUserPoints) {
  TempDir elsewhere("elsewhere");
  WriteFile(elsewhere.File(".template254.xml"), kTemplate);
  auto program = Start({"-c", "-l=0", "--DO-254", "-p=" + without_template.path()}, without_template.path());
  std::string locate = WaitForWindow("Please locate hidden file .template254.xml");
  ASSERT_NE("", locate);
  Keys(locate, {"ctrl+l"});
  EXPECT_EQ(0, Xdo({"type", "--delay", "10", elsewhere.File(".template254.xml")}).status);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Keys(locate, {"Return"});
  std::string frame = WaitForWindow("DO-254 Rurirud");
  ASSERT_NE("", frame);
  Keys(frame, {"F10", "Up", "Return"});
  ASSERT_TRUE(Ended(program));
  RunResult r = program.get();
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_NE(std::string::npos, r.out.find("Enlarging text buffer")) << r.out;
}

TEST_F(RealProgram, WithoutALockServerItSaysSoAndEnds) {
  // The default host "(none)" cannot be reached.
  auto program = Start({"-c", "-p=" + with_template.path()}, with_template.path());
  std::string fatal = WaitForWindow("Fatal Error");
  ASSERT_NE("", fatal);
  Keys(fatal, {"Return"});
  ASSERT_TRUE(Ended(program));
  RunResult r = program.get();
  EXPECT_EQ(0, r.status);
  EXPECT_NE(std::string::npos, r.out.find("Enlarging text buffer")) << "the template is loaded first";
}

TEST_F(RealProgram, DecliningTheAdvisoryEndsBeforeTheTemplateIsLoaded) {
  auto program = Start({"-l=0", "-p=" + with_template.path()}, with_template.path());
  std::string advisory = WaitForWindow("Copyright advisory");
  ASSERT_NE("", advisory);
  Keys(advisory, {"Escape"});  // not Yes
  std::string fatal = WaitForWindow("Fatal Error");
  ASSERT_NE("", fatal);
  Keys(fatal, {"Return"});
  ASSERT_TRUE(Ended(program));
  RunResult r = program.get();
  EXPECT_GE(r.status, 128) << "ends abnormally";
  EXPECT_EQ(std::string::npos, r.out.find("Enlarging text buffer")) << r.out;
}

TEST_F(RealProgram, AcceptingTheAdvisoryOpensTheWindow) {
  auto program = Start({"-l=0", "-p=" + with_template.path()}, with_template.path());
  std::string advisory = WaitForWindow("Copyright advisory");
  ASSERT_NE("", advisory);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ExpectShowsWindow(Screenshot(advisory, "copyright-advisory.png"), advisory);
  Keys(advisory, {"Tab", "Return"});  // from No to Yes
  std::string frame = WaitForWindow("DO-178B Rurirud");
  ASSERT_NE("", frame);
  Keys(frame, {"F10", "Up", "Return"});
  ASSERT_TRUE(Ended(program));
  EXPECT_EQ(0, program.get().status);
}

// A project folder holding the DO-178C framework as its .template.xml (as
// `Rurirud-project new --DO-178C` leaves it): -p= makes that the framework,
// found without asking, and the editor shows a DO-178C dataset with it.
TEST_F(RealProgram, AProjectFolderWithTheDo178cFrameworkEditsWithIt) {
  TempDir project("program-do178c");
  WriteFile(project.File(".template.xml"), ReadFile(BinPath("do178c/.template.xml")));
  WriteFile(project.File(".template.objectives.tsv"), ReadFile(BinPath("do178c/.template.objectives.tsv")));
  WriteFile(project.File("brakes.xml"),
            ReadFile(std::string(RURIRUD_SOURCE_DIR) + "/examples/brake-temperature/brake-temperature.xml"));
  auto program = Start({"-c", "-l=0", "-p=" + project.path(), "brakes.xml"}, without_template.path());
  std::string frame = WaitForWindow("DO-178C Rurirud");  // the framework's standard
  ASSERT_NE("", frame);
  EXPECT_TRUE(WaitUntilGone("Please locate hidden file .template.xml"));
  Keys(frame, {"F10", "Right", "Down", "Return"});  // Edit, Edit data
  std::string editor = WaitForWindow("DO-178B documentation dataset editor");
  ASSERT_NE("", editor);
  // The PSAC's System Overview, below its opening sections: its hint ends with its objectives.
  Keys(editor, {"Down", "Down", "Down", "Right", "Down", "Down", "Down", "Down"});
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  ExpectShowsWindow(Screenshot(editor, "do178c-editor.png"), editor);
  CloseEditorAndQuit(editor, frame);
  ASSERT_TRUE(Ended(program));
  RunResult r = program.get();
  EXPECT_EQ(0, r.status) << r.err;
}

// A temporary folder nobody may write to or run a program from: a read-only
// tmpfs mounted noexec where the tests may mount (root in their own mount
// namespace), and a folder without write permission everywhere.
class UnusableFolder {
 public:
  UnusableFolder() {
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_RDONLY | MS_NOEXEC | MS_NOSUID | MS_NODEV,
                       "size=64k,mode=0555") == 0;
    ::chmod(dir_.path().c_str(), 0555);
  }
  ~UnusableFolder() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
    ::chmod(dir_.path().c_str(), 0755);
  }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_{"program-tmp"};
  bool mounted_ = false;
};

// The window code is a file of its own, loaded where it lies: under a file
// size limit far smaller than the window code, and with a temporary folder
// that can be neither written nor run from, the main window and the editor
// open on an example.
TEST_F(RealProgram, TheWindowOpensUnderAFileSizeLimitWithAnUnusableTemporaryFolder) {
  const std::string example = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity";
  TempDir project("program-limited");
  for (const char* name : {"fuel-quantity.xml", "fqis-logo.jpg", "fuel-system.jpg"})
    WriteFile(project.File(name), ReadFile(example + "/" + name));
  WriteFile(project.File(".template.xml"), ReadFile(BinPath(".template.xml")));
  UnusableFolder tmp;
  // Started through a link elsewhere: the plugin is found beside the real file.
  ASSERT_EQ(0, ::symlink(BinPath("Rurirud").c_str(), project.File("Rurirud").c_str()));
  // As a user's shell sets them: `ulimit -f 100` (blocks of 1024 bytes).
  auto program =
      StartCommand({"/bin/sh", "-c", "ulimit -f 100 && exec \"$@\"", "sh", "/usr/bin/env", "TMPDIR=" + tmp.path(),
                    project.File("Rurirud"), "-c", "-l=0", "-p=" + project.path(), "fuel-quantity.xml"},
                   project.path());
  std::string frame = WaitForWindow("DO-178B Rurirud");
  if (frame.empty() && Ended(program)) FAIL() << "no window: " << program.get().err;
  ASSERT_NE("", frame);
  Keys(frame, {"F10", "Right", "Down", "Return"});  // Edit, Edit data
  std::string editor = WaitForWindow("DO-178B documentation dataset editor");
  ASSERT_NE("", editor);
  CloseEditorAndQuit(editor, frame);
  ASSERT_TRUE(Ended(program));
  RunResult r = program.get();
  EXPECT_EQ(0, r.status) << r.err;
  EXPECT_EQ(std::string::npos, r.err.find("cannot load the window code")) << r.err;
  EXPECT_TRUE(NamesIn(tmp.path()).empty());
}

// A program whose plugin is missing, or comes from another build, says which
// file it could not use and why, and ends with status 1 before any window.
TEST(RealProgramFiles, APluginThatIsMissingOrOfAnotherBuildIsNamedWithTheCause) {
  const std::string build = BinPath("Rurirud").substr(0, BinPath("Rurirud").rfind("/bin/"));
  const struct {
    const char* plugin;  // copied in as the plugin; nullptr: none
    std::string cause;
  } cases[] = {
      {nullptr, "cannot open shared object file"},
      {RURIRUD_STALE_WINDOW_PLUGIN, "built for another version of Rurirud (entry table version 0, this program's 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    TempDir install("program-plugin");
    std::filesystem::create_directories(install.File("bin"));
    std::filesystem::create_directories(install.File("lib/rurirud"));
    std::filesystem::copy_file(BinPath("Rurirud"), install.File("bin/Rurirud"));
    std::filesystem::copy_file(build + "/lib/rurirud/librurirud_core.so",
                               install.File("lib/rurirud/librurirud_core.so"));
    if (c.plugin != nullptr) std::filesystem::copy_file(c.plugin, install.File("lib/rurirud/rurirud-window.so"));
    RunResult r =
        RunProgram({"/usr/bin/env", "DISPLAY=:99999", install.File("bin/Rurirud"), "-c", "-l=0"}, install.path());
    EXPECT_EQ(1, r.status);
    const std::string start =
        "Rurirud: cannot load the window code: " + install.path() + "/bin/../lib/rurirud/rurirud-window.so: ";
    EXPECT_EQ(0u, r.err.find(start)) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(c.cause)) << r.err;
  }
}

// The dataset named on the command line, with the real lock server: opened
// only with its lock, and the lock given back when the program ends.
TEST_F(RealProgram, ACommandLineDatasetNeedsItsLock) {
  LockServerProcess server;
  ASSERT_GT(server.port(), 0) << server.start_line();
  const std::string dataset = with_template.File("cmd.xml");
  WriteFile(dataset, kTemplate);
  LockClient other;
  ASSERT_GE(ConnectLockServer(other, "127.0.0.1", server.port()), 0);
  const std::vector<std::string> args = {"-c", "-s=127.0.0.1", "-l=" + std::to_string(server.port()),
                                         "-p=" + with_template.path(), dataset};

  for (bool held_elsewhere : {true, false}) {
    SCOPED_TRACE(held_elsewhere ? "held elsewhere" : "free");
    if (held_elsewhere) {
      ASSERT_EQ(1, SendLockRequest(other, "cmd.xml"));
    }
    const int grants_before = server.CountLines({"grant", "\"cmd.xml\""});
    auto program = Start(args, with_template.path());
    std::string question = WaitForWindow("Open read-only?");
    ASSERT_NE("", question);
    Keys(question, {"Escape"});  // not read-only: ask for the lock
    if (held_elsewhere) {
      std::string problem = WaitForWindow("Database-lock problem");
      ASSERT_NE("", problem);
      Keys(problem, {"Escape"});  // do not force it
    }
    std::string frame = WaitForWindow("DO-178B Rurirud");
    ASSERT_NE("", frame);
    if (held_elsewhere) {
      EXPECT_EQ(1, SendUnlockRequest(other, "cmd.xml"));  // still ours: nobody took it
    } else {
      for (int i = 0; i < 200 && server.CountLines({"grant", "\"cmd.xml\""}) == grants_before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(0, SendLockRequest(other, "cmd.xml")) << server.Log();  // the program holds it
    }
    Keys(frame, {"F10", "Up", "Return"});
    ASSERT_TRUE(Ended(program));
    EXPECT_EQ(0, program.get().status);
  }
  // Quitting gave the lock back.
  EXPECT_EQ(1, SendLockRequest(other, "cmd.xml"));
  DisconnectLockServer(other);
}

}  // namespace
}  // namespace rurirud::testing
