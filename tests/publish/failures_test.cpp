// Publishing that cannot succeed says why, with status 1, and leaves no
// folder that looks complete; one document that fails does not stop the others.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/publish/publish_case.h"
#include "tests/support/unprivileged.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

// Runs the publish command as a child process in surroundings where it must fail, then checks
// three things: the exit status, the error text and what is left on disk. Each test works inside
// its own TempDir, and Entries lists that folder afterwards, so a forgotten staging folder shows
// up as an extra name. PublishWithout takes a tool or the stylesheets away through the
// environment, while the plain tests use a broken dataset, a read-only folder, a scripted FOP and
// a second run over an existing site.
const std::string kFuel = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/fuel-quantity.xml";

// The entries of `folder`, for messages.
std::vector<std::string> Entries(const std::string& folder) {
  // A folder that cannot be opened gives an empty list through `ec` instead of an exception. The
  // order is whatever the file system returns, so the tests compare with at most one name or only
  // count.
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) names.push_back(entry.path().filename());
  return names;
}

// The mode is set after writing because the file must exist first; without the execute bit the
// script could not be started through PATH.
void MakeScript(const std::string& path, const std::string& text) {
  testing::WriteFile(path, text);
  ::chmod(path.c_str(), 0755);
}

// One way to take away something publishing needs, with the format that needs it and the advice
// expected in the error text.
struct MissingTool {
  const char* name;
  std::vector<std::string> links;  // programs linked into the otherwise empty PATH folder
  std::vector<std::string> environment;
  std::vector<std::string> formats;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name instead of the bytes
// of the struct.
void PrintTo(const MissingTool& c, std::ostream* out) { *out << c.name; }

// The Java case links fop, so the search gets past that tool and the message must be about Java.
// The stylesheet case hides them by pointing the XML catalog at a path that does not exist.
const MissingTool kMissingTools[] = {
    {"Fop", {}, {}, {"--pdf"}, "install the Debian package fop"},
    {"Java", {"fop"}, {}, {"--pdf"}, "install the Debian package default-jre-headless"},
    {"DocbookXsl",
     {},
     {"XML_CATALOG_FILES=/nonexistent/catalog"},
     {"--html"},
     "install the Debian package docbook-xsl"},
};

class PublishWithout : public ::testing::TestWithParam<MissingTool> {};

// Builds a PATH folder holding just the linked programs, runs publish with it, and expects the
// package advice on stderr, nothing on stdout and no new entry in the work folder.
TEST_P(PublishWithout, NamesThePackageAndWritesNothing) {
  const MissingTool& c = GetParam();
  TempDir work("publish-missing");
  const std::string bin = work.File("bin");
  std::filesystem::create_directories(bin);
  for (const std::string& program : c.links)
    std::filesystem::create_symlink("/usr/bin/" + program, bin + "/" + program);
  std::vector<std::string> environment = c.environment;
  // PATH is replaced for Fop (no links, no environment) and for Java (one link). DocbookXsl has an
  // environment and no links, so no PATH entry is added and only the catalog differs.
  if (!c.links.empty() || c.environment.empty()) environment.push_back("PATH=" + bin);
  std::vector<std::string> args = c.formats;
  args.push_back("--output=" + work.File("out"));
  args.push_back(kFuel);
  RunResult r = testing::PublishWithEnvironment(environment, args, work.path());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  // The test made "bin" itself, so the output folder or a staging folder would appear as a second
  // name.
  const std::vector<std::string> left = Entries(work.path());
  EXPECT_EQ(left, std::vector<std::string>{"bin"}) << "nothing but the test's own folder";
}

INSTANTIATE_TEST_SUITE_P(Tools, PublishWithout, ::testing::ValuesIn(kMissingTools),
                         [](const ::testing::TestParamInfo<MissingTool>& info) {
                           // GoogleTest appends this to the test name, so each name must be unique
                           // and made of letters, digits or underscores.
                           return std::string(info.param.name);
                         });

TEST(PublishFailure, ADatasetThatDoesNotLoadIsNamedAndNothingIsWritten) {
  TempDir work("publish-badset");
  const std::string broken = work.File("broken.xml");
  // Item is closed by Other, so this is not well-formed XML and loading must fail before any
  // rendering.
  testing::WriteFile(broken, "<Root HINT=\"\">\n <Item HINT=\"\">text</Other>\n</Root>\n");
  RunResult r = RunProgram({BinPath("Rurirud-project"), "publish", "--html", broken}, work.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot load " + broken + ": "), std::string::npos) << r.err;
  EXPECT_EQ(Entries(work.path()), std::vector<std::string>{"broken.xml"});
}

TEST(PublishFailure, AFolderThatCannotBeWrittenIsNamed) {
  TempDir work("publish-readonly");
  const std::string locked = work.File("locked");
  // Mode 0555 lets the folder be listed and entered but not written to.
  ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
  testing::OpenForEveryone(locked);
  // Root is not bound by the permission bits, so the program has to run without privileges for the
  // mode to count.
  RunResult r = testing::RunWithoutPrivileges(
      {BinPath("Rurirud-project"), "publish", "--html", "--output=" + locked + "/site", kFuel}, work.path());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("cannot create " + locked + "/site"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
  EXPECT_TRUE(Entries(locked).empty());
}

// Runs the same failing FOP twice: by default one failure means nothing is published, and with
// --keep-going the rest is published under another name.
TEST(PublishFailure, ADocumentThatFailsIsNamedAndTheOthersAreRendered) {
  TempDir work("publish-onefails");
  const std::string bin = work.File("bin");
  std::filesystem::create_directories(bin);
  // A FOP that refuses the SRD and writes a token PDF for every other document.
  MakeScript(
      bin + "/fop",
      "#!/bin/sh\n"
      "case \"$3\" in *SRD.fo) echo 'SEVERE: the SRD cannot be laid out' >&2; printf partial > \"$5\"; exit 1;; esac\n"
      "printf '%%PDF-1.4 token' > \"$5\"\n");
  // The scripts' folder comes first in PATH, so these stand in for any installed fop and java,
  // while the system folders still supply the other tools.
  MakeScript(bin + "/java", "#!/bin/sh\nexit 0\n");
  const std::string output = work.File("out");
  RunResult r =
      testing::PublishWithEnvironment({"PATH=" + bin + ":/usr/bin:/bin"}, {"--output=" + output, kFuel}, work.path());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("error: SRD.pdf: FOP failed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the SRD cannot be laid out"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Nothing published"), std::string::npos) << r.err;
  EXPECT_EQ(Entries(work.path()), std::vector<std::string>{"bin"}) << "no site, no staging folder";

  // Keeping going, what succeeded is a site of its own beside the final name.
  r = testing::PublishWithEnvironment({"PATH=" + bin + ":/usr/bin:/bin"}, {"--keep-going", "--output=" + output, kFuel},
                                      work.path());
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string published = "Published, with failures, to " + output + ".incomplete-";
  const size_t at = r.err.find(published);
  // The position is used for cutting out the path below, so the test must stop here if the text
  // was not found.
  ASSERT_NE(at, std::string::npos) << r.err;
  // "Published, with failures, to " is 29 characters long, so the cut starts at the path itself
  // and ends before the "/" that closes the line.
  const std::string aside = r.err.substr(at + 29, r.err.find("/\n", at) - at - 29);
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_FALSE(std::filesystem::exists(aside + "/pdf/SRD.pdf"));
  // The script wrote "partial" to its output before failing, so this shows that the unfinished
  // file is cleared away.
  EXPECT_FALSE(std::filesystem::exists(aside + "/pdf/SRD.pdf.tmp"));
  EXPECT_EQ(Entries(aside + "/pdf").size(), 14u) << "13 documents and the trace page";
  EXPECT_TRUE(std::filesystem::exists(aside + "/html/SRD.html")) << "the page of the failed PDF is still there";
  EXPECT_EQ(testing::ReadFile(aside + "/html/SRD.html").find("../pdf/SRD.pdf"), std::string::npos)
      << "the page does not link the missing PDF";
  // The counterpart for a document that succeeded, which proves that links to PDFs are written at
  // all.
  EXPECT_NE(testing::ReadFile(aside + "/html/SDD.html").find("../pdf/SDD.pdf"), std::string::npos);
  const std::string index = testing::ReadFile(aside + "/html/index.html");
  EXPECT_EQ(index.find("../pdf/SRD.pdf"), std::string::npos) << "no link to the missing file";
  EXPECT_NE(index.find("../pdf/SDD.pdf"), std::string::npos);
}

// Publishes twice to the same folder, damaging the first result in between, so that a reused or
// merged folder would be noticed.
TEST(PublishFailure, PublishingAgainReplacesTheFolderWhole) {
  TempDir work("publish-again");
  const std::string output = work.File("out");
  RunResult r = RunProgram({BinPath("Rurirud-project"), "publish", "--html", "--output=" + output, kFuel}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::filesystem::remove(output + "/html/SRD.html");
  // The record is kept in memory because the second run replaces the file; its content must differ
  // between the two runs.
  const std::string marker = testing::ReadFile(output + "/.rurirud-published");
  r = RunProgram({BinPath("Rurirud-project"), "publish", "--html", "--output=" + output, kFuel}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(output + "/html/SRD.html"));
  EXPECT_NE(testing::ReadFile(output + "/.rurirud-published"), marker) << "made by the second run";
  EXPECT_EQ(Entries(work.path()), std::vector<std::string>{"out"}) << "no staging or old folder left";
}

}  // namespace
}  // namespace rurirud
