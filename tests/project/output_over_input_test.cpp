// Every Rurirud-project command refuses an output that is one of its inputs,
// by any name (a relative form, a symbolic or a hard link), with status 2,
// and touches no file; and two `new` runs on one name never both succeed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/project/project_test_util.h"

// Checks that commands leave their input files alone and that new never lets two runs claim one
// name. The parameterized test builds a folder of datasets and links, takes a snapshot, runs one
// command and expects a refusal with the folder unchanged. The race test needs two processes alive
// together, so it uses Start and Wait in place of RunProject, which hands back a finished result.
// Start passes environ on to the children.
extern char** environ;

namespace rurirud {
namespace {

using testing::BinPath;
using testing::FileExists;
using testing::NamesIn;
using testing::ReadFile;
using testing::RunProject;
using testing::RunResult;
using testing::SourcePath;
using testing::TempDir;

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  // Comparing two of these maps shows an added or removed name as well as changed bytes.
  std::map<std::string, std::string> files;
  for (const std::string& name : NamesIn(dir)) files[name] = ReadFile(dir + "/" + name);
  return files;
}

struct OverInputCase {
  const char* name;
  std::vector<std::string> args;   // run in a folder holding d.xml, old.xml, sym.xml -> d.xml, hard.xml (= d.xml)
  // Each fragment may stand anywhere in standard error; their order is not checked.
  std::vector<std::string> named;  // what the message must name
};

class OutputOverInput : public ::testing::TestWithParam<OverInputCase> {};

TEST_P(OutputOverInput, IsRefusedWithStatusTwoAndNothingChanges) {
  const OverInputCase& c = GetParam();
  TempDir dir("output-over-input");
  const std::string dataset = SourcePath("examples/fuel-quantity/fuel-quantity.xml");
  testing::CopyFile(dataset, dir.File("d.xml"));
  // Same bytes as d.xml but a separate file, so a changes case can tell whether the message names
  // the old or the new baseline.
  testing::CopyFile(dataset, dir.File("old.xml"));
  // The link's target is relative and resolves from the link's own folder, not from the test's
  // working directory.
  ASSERT_EQ(0, ::symlink("d.xml", dir.File("sym.xml").c_str()));
  ASSERT_EQ(0, ::link(dir.File("d.xml").c_str(), dir.File("hard.xml").c_str()));
  // Serves the prune case whose output x.xml is not itself an input: the message must name
  // x.xml.bk2 as the oldest backup of that output.
  testing::CopyFile(dataset, dir.File("x.xml.bk2"));
  // Taken once the folder is complete, since a file added later would count as a change.
  const auto before = Snapshot(dir.path());

  const RunResult r = RunProject(c.args, dir.path());
  EXPECT_EQ(2, r.status) << r.out << r.err;
  for (const std::string& name : c.named) EXPECT_NE(std::string::npos, r.err.find(name)) << name << "\n" << r.err;
  EXPECT_NE(std::string::npos, r.err.find("is the same file as")) << r.err;
  EXPECT_EQ(before, Snapshot(dir.path())) << "a file changed, came or went";
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Commands, OutputOverInput,
    ::testing::Values(
        OverInputCase{
            "StatusCsv", {"status", "--level=B", "--csv=d.xml", "d.xml"}, {"--csv file d.xml", "dataset d.xml"}},
        OverInputCase{"StatusDocbook", {"status", "--level=B", "--docbook=./d.xml", "d.xml"}, {"./d.xml", "d.xml"}},
        OverInputCase{"StatusCsvThroughSymbolicLink", {"status", "--level=B", "--csv=sym.xml", "d.xml"}, {"sym.xml"}},
        OverInputCase{"StatusCsvThroughHardLink", {"status", "--level=B", "--csv=hard.xml", "d.xml"}, {"hard.xml"}},
        OverInputCase{"StatusDatasetByLink", {"status", "--level=B", "--docbook=d.xml", "sym.xml"}, {"sym.xml"}},
        OverInputCase{
            "ChangesCsvOnNew", {"changes", "--csv=d.xml", "old.xml", "d.xml"}, {"--csv file", "new baseline"}},
        OverInputCase{"ChangesHtmlOnOld",
                      {"changes", "--html=./old.xml", "old.xml", "d.xml"},
                      {"--html file ./old.xml", "old baseline old.xml"}},
        OverInputCase{"PruneOutputIsTheDataset", {"prune", "--level=D", "--output=hard.xml", "d.xml"}, {"hard.xml"}},
        OverInputCase{"PruneOutputWouldDropTheDataset",
                      {"prune", "--level=D", "--output=x.xml", "x.xml.bk2"},
                      {"oldest backup", "x.xml.bk2"}},
        OverInputCase{"PublishOutputIsTheDataset", {"publish", "--html", "--output=sym.xml", "d.xml"}, {"sym.xml"}},
        OverInputCase{"NewOverItsTemplate", {"new", "--template=d.xml", "hard.xml"}, {"hard.xml", "d.xml"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts `argv` with its output in files; gives the process id.
pid_t Start(const std::vector<std::string>& argv, const std::string& out, const std::string& err) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args;
  // The pointers refer to the strings in argv, which outlive the spawn call; the cast is there
  // because posix_spawn takes char* and not const char*.
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn searches no PATH, so the first word must be a path to the program. It reports
  // failure by its return value and may leave pid unspecified, hence the reset to -1, which Wait
  // understands.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Gives the exit status, 128 plus the signal number for a killed process (signal 9 gives 137), or
// -1 when it never started or the wait failed. Only a normal exit with status 0 yields 0.
int Wait(pid_t pid) {
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ProjectNew, OfTwoConcurrentRunsOnOneNameExactlyOneSucceeds) {
  // Scheduling decides how the two runs overlap, so one trial proves little; each gets a fresh
  // folder where the target does not exist yet.
  for (int trial = 0; trial < 20; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    TempDir dir("new-race");
    const std::string target = dir.File("n.xml");
    const std::vector<std::string> argv{BinPath("Rurirud-project"), "new", target};
    const std::string out[] = {dir.File("out0"), dir.File("out1")};
    const std::string err[] = {dir.File("err0"), dir.File("err1")};
    const pid_t first = Start(argv, out[0], err[0]);
    // Started before the first is waited for; waiting in between would run them one after the
    // other and test no race.
    const pid_t second = Start(argv, out[1], err[1]);
    const int status[] = {Wait(first), Wait(second)};
    // Exactly one zero is needed before a loser can be picked, so the trial stops here otherwise.
    ASSERT_TRUE((status[0] == 0) != (status[1] == 0)) << status[0] << " " << status[1];
    // With statuses 0 and 1 the loser is 1, and 1 - loser picks run 0 as the winner.
    const int loser = status[0] == 0 ? 1 : 0;
    // A crash (128 or more) or a failed start (-1) also counts as a loser above, but is not
    // accepted as a proper refusal.
    EXPECT_EQ(1, status[loser]);
    EXPECT_NE(std::string::npos, ReadFile(err[loser]).find(target + " already exists")) << ReadFile(err[loser]);
    EXPECT_NE(std::string::npos, ReadFile(out[1 - loser]).find("Created " + target)) << ReadFile(out[1 - loser]);
    // Beside the target only the four redirected output files may remain, so a temporary file left
    // by either run fails the trial.
    EXPECT_EQ((std::set<std::string>{"n.xml", "out0", "out1", "err0", "err1"}), NamesIn(dir.path()));
    // The losing run must not have damaged the winner's file, which still has to load to the same
    // tree as the template.
    EXPECT_EQ(testing::LoadedTreeBytes(BinPath(".template.xml"), false), testing::LoadedTreeBytes(target, false));
  }
}

}  // namespace
}  // namespace rurirud
