// The real Rurirud program, started without a display: everything that ends
// before the window start must work there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "tests/cmdline/cmdline_fixtures.h"
#include "tests/support/test_files.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::FileExists;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

std::vector<std::string> Command(std::vector<std::string> args) {
  args.insert(args.begin(), BinPath("Rurirud"));
  return args;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string LastLine(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t.back() == '\n') t.pop_back();
  size_t nl = t.rfind('\n');
  return nl == std::string::npos ? t : t.substr(nl + 1);
}

std::string Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[16];
  std::strftime(buf, sizeof buf, "%Y%m%d", &local);
  return buf;
}

const std::string kRule(78, '-');

TEST(RurirudProgram, HelpWorksWithoutDisplay) {
  RunResult r = RunProgram(Command({"-l=0", "-h"}));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(FirstLine(r.out), BinPath("Rurirud"));
  EXPECT_NE(r.out.find("\n" + kRule + "\nRurirud, build "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n\t             server.  Currently 0.  You can bypass\n"), std::string::npos);
  EXPECT_EQ(LastLine(r.out), kRule);
  EXPECT_EQ(r.err, "");
}

// The toolkit's libraries are loaded only when a window opens: -h and
// --batch start without mapping and relocating them.
TEST(RurirudProgram, StartsWithoutTheToolkitLibraries) {
  RunResult r = RunProgram({"/usr/bin/env", "LD_TRACE_LOADED_OBJECTS=1", BinPath("Rurirud")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
  for (const char* library : {"libwx_", "libgtk", "libgdk", "libX11"}) {
    EXPECT_EQ(r.out.find(library), std::string::npos) << library << " in\n" << r.out;
  }
}

TEST(RurirudProgram, SecondDatasetIsAnUnknownArgument) {
  TempDir dir("rurirud-unknown");
  testing::WriteFile(dir.File("a.xml"), test::SmallDataset());
  testing::WriteFile(dir.File("b.xml"), test::SmallDataset());
  // A batch run that builds nothing is a usage mistake, wherever --batch stands.
  for (const auto& [args, status] : std::vector<std::pair<std::vector<std::string>, int>>{
           {{"a.xml", "b.xml"}, 0}, {{"a.xml", "b.xml", "--batch"}, 2}, {{"-l=0", "--batch", "a.xml", "b.xml"}, 2}}) {
    SCOPED_TRACE(args.back());
    RunResult r = RunProgram(Command(args), dir.path());
    EXPECT_EQ(r.status, status);
    EXPECT_NE(r.out.find("\nUnknown argument:  \"b.xml\"\n" + kRule + "\n"), std::string::npos) << r.out;
    EXPECT_EQ(LastLine(r.out), kRule);
    EXPECT_EQ(r.err, "");
    EXPECT_FALSE(FileExists(dir.File("a-" + Today() + ".documents")));
  }
}

TEST(RurirudProgram, BatchWithoutLoadableDatasetEndsWithOne) {
  TempDir dir("rurirud-nodata");
  testing::WriteFile(dir.File("broken.xml"), "<Rurirud>\n <Plan HINT=\"\">cut off");
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--batch"}, {"-l=0", "--batch", "missing.xml"}, {"broken.xml", "--batch"}, {"--do-254", "--batch"}}) {
    SCOPED_TRACE(args.back());
    RunResult r = RunProgram(Command(args), dir.path());
    EXPECT_EQ(r.status, 1);
    // Each argument that did not load was named as it was read.
    const std::string ignored = args.back() == "--batch" && args.size() > 1 ? args.front() : args.back();
    const std::string warning =
        args.size() == 1
            ? ""
            : "Warning: \"" + ignored + "\" is not an option and not a dataset file that could be loaded; ignored.\n";
    // A file that exists is named with the place and the cause of its failure.
    const std::string cause =
        ignored == "broken.xml"
            ? "  cannot load broken.xml: line 2, column 16, in item \"Plan\": the file ends inside the item's text "
              "(error code #9)\n"
            : "";
    EXPECT_EQ(r.err, warning + cause + "Rurirud database not specified or not found.\n");
    EXPECT_EQ(FirstLine(r.out), BinPath("Rurirud"));
  }
}

// A mistyped option or an extra argument that does not load: the batch
// run names it and ends with status 2 before anything is built, so a build
// script with a typo fails instead of building the wrong standard or format.
TEST(RurirudProgram, MistypedBatchArgumentsEndBeforeBuilding) {
  TempDir dir("rurirud-mistyped");
  const std::string example = std::string(RURIRUD_SOURCE_DIR) + "/examples/pump-controller/pump-controller.xml";
  testing::WriteFile(dir.File("pump.xml"), testing::ReadFile(example));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"-l=0", "--DO254", "--batch", "-o", "pump.xml"}, "--DO254"},
      {{"-l=0", "--DO-254", "--x46", "--batch", "-o", "pump.xml"}, "--x46"},
      {{"-l=0", "--DO-254", "--batch", "-o", "extra.xml", "pump.xml"}, "extra.xml"},
      {{"-l=0", "--DO-254", "--batch", "-o", "pump.xml", "-l"}, ""},  // after the dataset: unknown
  };
  for (const auto& [args, ignored] : cases) {
    SCOPED_TRACE(ignored);
    RunResult r = RunProgram(Command(args), dir.path());
    EXPECT_EQ(r.status, 2);
    if (ignored.empty()) {
      EXPECT_NE(r.out.find("\nUnknown argument:  \"-l\"\n"), std::string::npos) << r.out;
      EXPECT_EQ(r.err, "");
    } else {
      EXPECT_EQ(r.err, "Warning: \"" + ignored +
                           "\" is not an option and not a dataset file that could be loaded; ignored.\n"
                           "Nothing was built: an argument above is neither an option nor a dataset that loads.\n");
    }
    EXPECT_FALSE(FileExists(dir.File("pump.documents")));
  }
  RunResult r = RunProgram(Command({"-l=0", "--batch", "--DO-254", "-o", "pump.xml"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "Success!\n");
  EXPECT_TRUE(FileExists(dir.File("pump.documents/PHAC.sgml")));
}

// The completion message names the standard of the example's framework.
TEST(RurirudProgram, TheCompletionMessageNamesTheStandard) {
  const struct {
    const char* example;
    const char* option;
    const char* opening;
  } cases[] = {
      {"fuel-quantity/fuel-quantity.xml", "-o", "The DO-178B documents have been created, in\n"},
      {"pump-controller/pump-controller.xml", "--DO-254", "The DO-254 documents have been created, in\n"},
      {"brake-temperature/brake-temperature.xml", "-o", "The DO-178C documents have been created, in\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.example);
    TempDir dir("rurirud-completion");
    testing::WriteFile(dir.File("p.xml"),
                       testing::ReadFile(std::string(RURIRUD_SOURCE_DIR) + "/examples/" + c.example));
    RunResult r = RunProgram(Command({"-l=0", c.option, "-o", "--batch", "p.xml"}), dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string(c.opening) + std::string(14, ' ') + "p.documents/.\n"), std::string::npos)
        << r.out;
  }
}

TEST(RurirudProgram, BatchBuildFailureIsReported) {
  // Loads, but its name does not end in ".xml", so no output directory can be formed.
  TempDir dir("rurirud-badname");
  testing::WriteFile(dir.File("project.XML"), test::SmallDataset());
  RunResult r = RunProgram(Command({"-l=0", "--batch", "project.XML"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(LastLine(r.err), "There was an error building the documents.");
  // The program path comes first, then the reader's lines of the load.
  EXPECT_EQ(r.out.rfind(BinPath("Rurirud") + "\nEnlarging text buffer to 32768 bytes @", 0), 0u) << r.out;
}

TEST(RurirudProgram, WindowStartWithoutDisplayEndsWithOne) {
  TempDir dir("rurirud-nodisplay");
  testing::WriteFile(dir.File("project.xml"), test::SmallDataset());
  unsetenv("WAYLAND_DISPLAY");  // RunProgram removes DISPLAY itself
  RunResult r = RunProgram(Command({"-l=0", "-c", "project.xml"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(FirstLine(r.out), BinPath("Rurirud"));
  EXPECT_NE(r.err.find("window"), std::string::npos) << r.err;
}

// The settings of the command line reach the build; -p= moves the process
// before the relative dataset path is read, and a dataset read before -p=
// is still built where it lies.
TEST(RurirudProgram, BatchBuildsTheDocuments) {
  TempDir dir("rurirud-batch");
  testing::WriteFile(dir.File("project.xml"), test::SmallDataset());
  ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
  struct Case {
    std::vector<std::string> args;
    std::string start_directory;
    std::string document;  // expected file, relative to dir; DATE stands for the day
  };
  const std::vector<Case> cases = {
      {{"-l=0", "--batch", "project.xml"}, dir.path(), "project-DATE.documents/PSAC.sgml"},
      {{"--DO-254", "--any-standard", "--x45", "-o", "--batch", "project.xml"},
       dir.path(),
       "project.documents/PHAC.xml"},
      {{"-P=" + dir.path(), "-o", "--combine-srd-sdd", "--batch", "project.xml"},
       "/",
       "project.documents/SRD-SDD.sgml"},
      {{"--x412", "project.xml", "-p=sub", "-o", "--batch"}, dir.path(), "project.documents/PSAC.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.document);
    const std::string day_before = Today();
    RunResult r = RunProgram(Command(c.args), c.start_directory);
    const std::string day_after = Today();
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(LastLine(r.err), "Success!");
    std::string document = c.document;
    size_t date = document.find("DATE");
    if (date == std::string::npos) {
      EXPECT_TRUE(FileExists(dir.File(document))) << r.out;
    } else {
      EXPECT_TRUE(FileExists(dir.File(std::string(document).replace(date, 4, day_before))) ||
                  FileExists(dir.File(std::string(document).replace(date, 4, day_after))))
          << r.out;
    }
  }
  EXPECT_FALSE(FileExists(dir.File("sub/project.documents")));
}

}  // namespace
}  // namespace rurirud
