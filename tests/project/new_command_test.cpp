// `Rurirud-project new`: the new file is the template, and nothing is overwritten.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>

#include "tests/project/project_test_util.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::FileExists;
using testing::LoadedTreeBytes;
using testing::ReadFile;
using testing::RunProject;
using testing::RunResult;
using testing::TempDir;

// Creates datasets with the new command and compares them with their template by loading both and
// writing the trees out again. The parameterized test covers the two frameworks beside the
// program, and another test names a template by option. The remaining tests make the command fail,
// on an existing target, an unloadable template or a locked folder, and check the message, status
// 1 and what is on disk afterwards. Each test works in a TempDir of its own.
struct NewCase {
  const char* name;
  bool do254;
  const char* template_file;  // beside the program
};

const NewCase kNewCases[] = {
    {"Do178b", false, ".template.xml"},
    {"Do254", true, ".template254.xml"},
};

// Test names carry the case's name only.
void PrintTo(const NewCase& c, std::ostream* out) { *out << c.name; }

class NewFromFramework : public ::testing::TestWithParam<NewCase> {};

TEST_P(NewFromFramework, LoadsAndEqualsTheTemplateBesideTheProgram) {
  const NewCase& c = GetParam();
  TempDir dir("project-new");
  const std::string target = dir.File("alpha.xml");
  std::vector<std::string> args{"new"};
  if (c.do254) args.push_back("--DO-254");
  args.push_back(target);
  RunResult r = RunProject(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string template_path = BinPath(c.template_file);
  const std::string expected = LoadedTreeBytes(template_path, c.do254);
  // LoadedTreeBytes gives an empty string when loading fails. Without this check, a template and a
  // target that both fail to load would compare as equal.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(LoadedTreeBytes(target, c.do254), expected);
  // The raw bytes of the target are compared with the template's tree written again, not with the
  // template's own bytes, so a template laid out differently from the writer's output still
  // passes.
  EXPECT_EQ(ReadFile(target), expected) << "saved as the writer writes the template's tree";
  EXPECT_FALSE(FileExists(target + ".tmp"));
  EXPECT_FALSE(FileExists(target + ".bak"));
}

INSTANTIATE_TEST_SUITE_P(Frameworks, NewFromFramework, ::testing::ValuesIn(kNewCases),
                         [](const ::testing::TestParamInfo<NewCase>& info) { return std::string(info.param.name); });

TEST(ProjectNew, TemplateOptionNamesTheFileToCopy) {
  TempDir dir("project-new-template");
  const std::string source = testing::SourcePath("examples/fuel-quantity/fuel-quantity.xml");
  // The target is a relative name and the temporary directory is passed as the working directory,
  // which is why the result is looked up with dir.File below.
  RunResult r = RunProject({"new", "--template=" + source, "copy.xml"}, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(LoadedTreeBytes(dir.File("copy.xml"), false), LoadedTreeBytes(source, false));
}

TEST(ProjectNew, RefusesToOverwriteAnExistingFile) {
  TempDir dir("project-new-exists");
  const std::string target = dir.File("taken.xml");
  testing::WriteFile(target, "precious");
  RunResult r = RunProject({"new", target});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(target + " already exists"), std::string::npos) << r.err;
  EXPECT_EQ(ReadFile(target), "precious");
  // A backup here would mean that the command had begun to replace the file instead of refusing.
  EXPECT_FALSE(FileExists(target + ".bak"));
}

TEST(ProjectNew, ATemplateThatDoesNotLoadIsNamedWithItsCause) {
  TempDir dir("project-new-badtemplate");
  const std::string broken = dir.File("broken.xml");
  // The text ends with both elements still open, so it cannot load. The loop pairs it with a path
  // that is never created, and both must give the same form of message.
  testing::WriteFile(broken, "<Root HINT=\"\">\n <Child HINT=\"\">text");
  for (const std::string& template_path : {broken, dir.File("missing.xml")}) {
    RunResult r = RunProject({"new", "--template=" + template_path, dir.File("out.xml")});
    EXPECT_EQ(r.status, 1) << template_path;
    EXPECT_NE(r.err.find("cannot load " + template_path + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(error code #"), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir.File("out.xml")));
  }
}

TEST(ProjectNew, AFolderThatCannotBeWrittenLeavesNothingBehind) {
  TempDir dir("project-new-readonly");
  const std::string folder = dir.File("locked");
  // Mode 0555 allows listing and entering the folder but not creating files in it. A privileged
  // process would ignore these bits, so the program is run without privileges below.
  ASSERT_EQ(::mkdir(folder.c_str(), 0555), 0);
  testing::OpenForEveryone(folder);
  RunResult r = testing::RunWithoutPrivileges({BinPath("Rurirud-project"), "new", folder + "/alpha.xml"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("cannot write " + folder + "/alpha.xml"), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists(folder + "/alpha.xml"));
  EXPECT_FALSE(FileExists(folder + "/alpha.xml.tmp"));
}

}  // namespace
}  // namespace rurirud
