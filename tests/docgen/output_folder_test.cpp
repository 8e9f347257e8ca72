// A build into an output folder that holds links, graphics named like the
// build's own files or reached by links out of their folder, and inputs that
// are FIFOs: nothing is written outside the output folder, no output is
// overwritten by a graphic, and nothing hangs. Runs the real program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Uses lstat, which looks at the link itself; stat would follow it and report the target. A path
// where nothing exists gives false as well.
bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A dataset whose one item refers to `graphics` through fileref attributes.
std::string DatasetWithGraphics(std::initializer_list<const char*> graphics) {
  // The item's markup is escaped because it is character data in the dataset: the XML reader turns
  // "&lt;graphic" back into "<graphic". The names are inserted as they are, so they must not hold
  // quotes or markup characters.
  std::string text = "&lt;docbook&gt;";
  for (const char* g : graphics) text += "&lt;para&gt;&lt;graphic fileref=\"" + std::string(g) + "\"/&gt;&lt;/para&gt;";
  text += "&lt;/docbook&gt;";
  return "<Project HINT=\"\">\n <Scope HINT=\"\" PSAC=\"YES\">" + text + "</Scope>\n</Project>\n";
}

// The dataset is named relative to the working directory, so each test runs this in the folder
// that holds project.xml, and the output lands beside it in project.documents.
std::vector<std::string> Batch() { return {BinPath("Rurirud"), "-l=0", "--batch", "-o", "project.xml"}; }

// Fills the output folder beforehand with links to files and to a folder outside it. The build
// must put its own files in place of the file links, and must refuse to copy a graphic through the
// folder link.
TEST(OutputFolder, LinksInsideAreReplacedNotFollowed) {
  TempDir dir("output-links");
  ASSERT_EQ(0, mkdir(dir.File("work").c_str(), 0755));
  ASSERT_EQ(0, mkdir(dir.File("outside").c_str(), 0755));
  ASSERT_EQ(0, mkdir(dir.File("work/project.documents").c_str(), 0755));
  WriteFile(dir.File("work/project.xml"), DatasetWithGraphics({"img/pic"}));
  ASSERT_EQ(0, mkdir(dir.File("work/img").c_str(), 0755));
  WriteFile(dir.File("work/img/pic.jpg"), "picture");
  for (const char* name : {"PSAC.sgml", "Sections.xml", "Sections.log", "SDP.sgml"}) {
    WriteFile(dir.File(std::string("outside/") + name), "keep");
    // A relative target is resolved from the link's own folder: from work/project.documents, two
    // steps up lead to the temporary directory that holds "outside".
    ASSERT_EQ(0, symlink((std::string("../../outside/") + name).c_str(),
                         dir.File(std::string("work/project.documents/") + name).c_str()));
  }
  // Were this link followed, the graphic "img/pic", found as img/pic.jpg, would end up as
  // outside/pic.jpg.
  ASSERT_EQ(0, symlink("../../outside", dir.File("work/project.documents/img").c_str()));
  RunResult run = RunProgram(Batch(), dir.File("work"));
  // A graphic that is refused does not make the build fail; it is reported on stdout and the
  // status stays 0.
  EXPECT_EQ(0, run.status) << run.out << run.err;
  for (const char* name : {"PSAC.sgml", "Sections.xml", "Sections.log", "SDP.sgml"}) {
    EXPECT_EQ("keep", ReadFile(dir.File(std::string("outside/") + name))) << name;
    EXPECT_FALSE(IsLink(dir.File(std::string("work/project.documents/") + name))) << name;
  }
  EXPECT_FALSE(FileExists(dir.File("outside/pic.jpg")));
  EXPECT_NE(std::string::npos,
            run.out.find("Graphic \"img/pic\" not copied: its folder in the output directory is a symbolic link.\n"))
      << run.out;
  EXPECT_EQ("", ValidateDocbookFile(dir.File("work/project.documents/PSAC.sgml")));
}

// The snapshot and the log are written beside the documents; when neither
// can be, the documents are still written, with one warning each, the
// snapshot's first, and the build ends with status 1 for the snapshot.
TEST(OutputFolder, SnapshotAndLogThatCannotBeWrittenAreWarnedOfInTurn) {
  TempDir dir("output-records");
  ASSERT_EQ(0, mkdir(dir.File("project.documents").c_str(), 0755));
  // Folders stand where the build wants to create files. One takes the temporary name used for the
  // snapshot, the other the log's own name, so both writes fail even for a user whom file
  // permissions do not stop.
  ASSERT_EQ(0, mkdir(dir.File("project.documents/Sections.xml.tmp").c_str(), 0755));
  ASSERT_EQ(0, mkdir(dir.File("project.documents/Sections.log").c_str(), 0755));
  WriteFile(dir.File("project.xml"), "<Project HINT=\"\">\n <Scope HINT=\"\" PSAC=\"YES\">text</Scope>\n</Project>\n");
  RunResult run = RunProgram(Batch(), dir.path());
  EXPECT_EQ(1, run.status) << run.out << run.err;
  // Compares all of stderr, so the order of the two warnings and the closing error line is fixed,
  // and any further line there fails the test.
  EXPECT_EQ(
      "Warning: project.documents/Sections.xml was not written: cannot create project.documents/Sections.xml.tmp: "
      "File exists\n"
      "Warning: project.documents/Sections.log was not written: Is a directory\n"
      "There was an error building the documents.\n",
      run.err);
  EXPECT_NE(std::string::npos, run.out.find("The DO-178B documents have been created")) << run.out;
  EXPECT_EQ("", ValidateDocbookFile(dir.File("project.documents/PSAC.sgml")));
}

// Names graphics that clash with the build's own files, leave the folder through a link, stay
// inside through a link, or are a FIFO. Only the link that stays inside is copied; each of the
// others is refused with its own message, and the build still ends with status 0.
TEST(OutputFolder, GraphicsNamedLikeOutputsOrLeadingOutAreRefused) {
  TempDir dir("output-graphics");
  ASSERT_EQ(0, mkdir(dir.File("work").c_str(), 0755));
  ASSERT_EQ(0, mkdir(dir.File("outside").c_str(), 0755));
  WriteFile(dir.File("work/project.xml"),
            DatasetWithGraphics({"PSAC.sgml", "Sections.log", "Sections.xml", "leak", "inner", "pipe"}));
  // These files really exist beside the dataset, so it is their names that keep them from being
  // copied, not their absence.
  for (const char* name : {"PSAC.sgml", "Sections.log", "Sections.xml"})
    WriteFile(dir.File(std::string("work/") + name), "graphic");
  WriteFile(dir.File("outside/secret.txt"), "secret");
  ASSERT_EQ(0, symlink("../outside/secret.txt", dir.File("work/leak.jpg").c_str()));
  WriteFile(dir.File("work/real.jpg"), "inner picture");
  // The target lies in the same folder, so the link may be followed, and the copy must hold the
  // target's content.
  ASSERT_EQ(0, symlink("real.jpg", dir.File("work/inner.jpg").c_str()));
  // Opening a FIFO for reading normally waits until a writer comes. None does here, so a build
  // that simply opened it would hang.
  ASSERT_EQ(0, mkfifo(dir.File("work/pipe.jpg").c_str(), 0644));
  RunResult run = RunProgram(Batch(), dir.File("work"), "", true, 60);
  EXPECT_EQ(0, run.status) << run.out << run.err;
  for (const char* name : {"PSAC.sgml", "Sections.log", "Sections.xml"}) {
    EXPECT_NE(std::string::npos, run.out.find(std::string("Graphic \"") + name +
                                              "\" not copied: the build writes a file of that name itself.\n"))
        << name << "\n"
        << run.out;
    // The output must hold what the build wrote, not the graphic's bytes.
    EXPECT_NE("graphic", ReadFile(dir.File(std::string("work/project.documents/") + name))) << name;
  }
  EXPECT_NE(std::string::npos,
            run.out.find("Graphic \"leak.jpg\" not copied: a symbolic link leads it out of its folder.\n"))
      << run.out;
  EXPECT_FALSE(FileExists(dir.File("work/project.documents/leak.jpg")));
  EXPECT_EQ("inner picture", ReadFile(dir.File("work/project.documents/inner.jpg")));
  EXPECT_NE(std::string::npos, run.out.find("Graphic \"pipe.jpg\" not copied: it is not a regular file.\n")) << run.out;
  EXPECT_EQ("", ValidateDocbookFile(dir.File("work/project.documents/PSAC.sgml")));
}

// The dataset itself is a FIFO without a writer. The program must not wait on it, but end with
// status 1 and the message that also covers a dataset that was not found.
TEST(OutputFolder, DatasetThatIsAFifoFailsAtOnce) {
  TempDir dir("fifo-dataset");
  ASSERT_EQ(0, mkfifo(dir.File("project.xml").c_str(), 0644));
  RunResult run = RunProgram(Batch(), dir.path(), "", true, 60);
  EXPECT_EQ(1, run.status) << run.out << run.err;
  EXPECT_NE(std::string::npos, run.err.find("Rurirud database not specified or not found.\n")) << run.err;
}

}  // namespace
}  // namespace rurirud::testing
