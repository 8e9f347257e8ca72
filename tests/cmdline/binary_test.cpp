// The real Rurirud program, started without a display: everything that ends
// before the window start must work there.
#include <gtest/gtest.h>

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
    EXPECT_EQ(r.err, "Rurirud database not specified or not found.\n");
    EXPECT_EQ(FirstLine(r.out), BinPath("Rurirud"));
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
  RunResult r = RunProgram(Command({"-l=0", "-c", "project.xml"}), dir.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(FirstLine(r.out), BinPath("Rurirud"));
  EXPECT_NE(r.err.find("window"), std::string::npos) << r.err;
}

TEST(RurirudProgram, BatchBuildsTheDocuments) {
  TempDir dir("rurirud-batch");
  testing::WriteFile(dir.File("project.xml"), test::SmallDataset());
  RunResult r = RunProgram(Command({"-l=0", "--batch", "project.xml"}), dir.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(LastLine(r.err), "Success!");
  EXPECT_TRUE(FileExists(dir.File("project-" + Today() + ".documents/PSAC.sgml")));
}

TEST(RurirudProgram, BatchInProjectDirectory) {
  // -p= moves into the directory before the relative dataset path is read.
  TempDir dir("rurirud-pdir");
  testing::WriteFile(dir.File("project.xml"), test::SmallDataset());
  RunResult r = RunProgram(Command({"-P=" + dir.path(), "-o", "--batch", "project.xml"}), "/");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(LastLine(r.err), "Success!");
  EXPECT_TRUE(FileExists(dir.File("project.documents/PSAC.sgml")));
}

}  // namespace
}  // namespace rurirud
