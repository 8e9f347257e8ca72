// The real Rurirud program, started without a display: everything that ends
// before the window start must work there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>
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
  RunResult r = RunProgram(Command({"a.xml", "b.xml", "--batch"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\nUnknown argument:  \"b.xml\"\n" + kRule + "\n"), std::string::npos) << r.out;
  EXPECT_EQ(LastLine(r.out), kRule);
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(FileExists(dir.File("a-" + Today() + ".documents")));  // --batch was never read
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
    EXPECT_EQ(r.err, warning + "Rurirud database not specified or not found.\n");
    EXPECT_EQ(FirstLine(r.out), BinPath("Rurirud"));
  }
}

// The mistyped switch of a DO-254 build: the warning about it comes before
// anything else on standard error, then the one about the dataset's standard,
// and the build still runs as the Part of the command line says.
TEST(RurirudProgram, MistypedDo254SwitchIsNoticed) {
  TempDir dir("rurirud-mistyped");
  const std::string example = std::string(RURIRUD_SOURCE_DIR) + "/examples/pump-controller/pump-controller.xml";
  if (!FileExists(example)) GTEST_SKIP() << "no example project";
  testing::WriteFile(dir.File("pump.xml"), testing::ReadFile(example));
  RunResult r = RunProgram(Command({"-l=0", "--batch", "--DO254", "-o", "pump.xml"}), dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err,
            "Warning: \"--DO254\" is not an option and not a dataset file that could be loaded; ignored.\n"
            "Warning: \"pump.xml\" holds DO-254 markings (control categories and no objective value), but the "
            "documents are built for DO-178B; give --DO-254 before the dataset to build its DO-254 documents.\n"
            "Success!\n");
  EXPECT_TRUE(FileExists(dir.File("pump.documents/PSAC.sgml")));
  r = RunProgram(Command({"-l=0", "--batch", "--DO-254", "-o", "pump.xml"}), dir.path());
  EXPECT_EQ(r.err, "Success!\n");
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
      {{"--DO-254", "--x45", "-o", "--batch", "project.xml"}, dir.path(), "project.documents/PHAC.xml"},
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
