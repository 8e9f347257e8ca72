// The programs started through PATH, through a symbolic link in another
// folder and by a relative path, from a folder that holds none of their
// files: each finds its templates, objective tables and stylesheets beside
// its real file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/project/project_test_util.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::FileExists;
using testing::ReadFile;
using testing::RunProgram;
using testing::RunResult;
using testing::SourcePath;
using testing::TempDir;

enum class Start { ThroughPath, ThroughLink, ByRelativePath };

struct StartCase {
  const char* name;
  Start start;
};

const StartCase kStarts[] = {
    {"through PATH", Start::ThroughPath},
    {"through a symbolic link", Start::ThroughLink},
    {"by a relative path", Start::ByRelativePath},
};

// A user's folder with the examples in p/ and links to the programs in links/.
class StartedElsewhere : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"/p", "/links", "/work"}) ASSERT_EQ(0, ::mkdir((user.path() + folder).c_str(), 0755));
    for (const char* program : {"Rurirud", "Rurirud-project"})
      ASSERT_EQ(0, ::symlink(BinPath(program).c_str(), user.File(std::string("links/") + program).c_str()));
    testing::CopyFile(SourcePath("examples/fuel-quantity/fuel-quantity.xml"), user.File("p/fuel.xml"));
    testing::CopyFile(SourcePath("examples/brake-temperature/brake-temperature.xml"), user.File("p/brakes.xml"));
  }

  // Runs `program` with `args` in user/work, started the way `start` says.
  RunResult Run(Start start, const std::string& program, const std::vector<std::string>& args) {
    std::string command;
    switch (start) {
      case Start::ThroughPath:
        command = "PATH='" + BinPath("") + "':/usr/bin:/bin; exec " + program;
        break;
      case Start::ThroughLink:
        command = "exec '" + user.File("links/" + program) + "'";
        break;
      case Start::ByRelativePath:
        command = "exec \"$(realpath --relative-to=. '" + BinPath(program) + "')\"";
        break;
    }
    std::vector<std::string> argv = {"/bin/sh", "-c", command + " \"$@\"", "sh"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, user.File("work"));
  }

  TempDir user{"started-elsewhere"};
};

TEST_F(StartedElsewhere, NewPublishAndStatusFindTheProgramsFiles) {
  for (const StartCase& c : kStarts) {
    SCOPED_TRACE(c.name);
    const std::string tag = std::to_string(static_cast<int>(c.start));
    RunResult made = Run(c.start, "Rurirud-project", {"new", "../p/new" + tag + ".xml"});
    EXPECT_EQ(0, made.status) << made.err;
    EXPECT_EQ(ReadFile(BinPath(".template.xml")), ReadFile(user.File("p/new" + tag + ".xml")));

    RunResult published =
        Run(c.start, "Rurirud-project", {"publish", "--html", "--output=../site" + tag, "../p/fuel.xml"});
    EXPECT_EQ(0, published.status) << published.err;
    EXPECT_TRUE(FileExists(user.File("site" + tag + "/html/index.html")));

    // The DO-178C framework lies in do178c/ beside the program; only from
    // there is the dataset told to be a DO-178C one.
    RunResult status = Run(c.start, "Rurirud-project", {"status", "--level=C", "../p/brakes.xml"});
    EXPECT_EQ(0, status.status) << status.err;
    EXPECT_NE(std::string::npos, status.out.find("Objectives of brakes.xml (DO-178C) at level C:")) << status.out;

    RunResult built = Run(c.start, "Rurirud", {"-l=0", "-o", "--batch", "../p/fuel.xml"});
    EXPECT_EQ(0, built.status) << built.err;
    EXPECT_NE(std::string::npos, built.err.find("Success!")) << built.err;
  }
}

}  // namespace
}  // namespace rurirud
