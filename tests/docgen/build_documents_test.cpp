// The generation driver: output directory, reuse, messages and error codes.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>

#include "docgen/build_documents.h"
#include "tests/docgen/docgen_test_util.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

const char kNotXml[] = "Your dataset filename does not end in \".xml\".";

// A small dataset with one section in every document.
void FillDataset(ProjectDataset& dataset, const std::string& path) {
  // Only the path string is set; no dataset file is written to disk. The builds work from the tree
  // in memory and use the path to check the ending and to name the output directory.
  dataset.path = path;
  // The indexes 0 to 13 select the fourteen documents, so each of them has a section to write.
  DataItem& item = AddChild(dataset.root.item, "Scope", "TBD", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "Text.");
  (void)item;
}

// Rebuilds the expected completion message independently of CompletionMessage. The directory must
// be passed as the message shows it, with its trailing slash, because the slash counts towards the
// length that sets the padding.
std::string Completion(const std::string& directory, bool do254 = false, const std::string& ext = "sgml") {
  const int length = static_cast<int>(directory.size());
  // The division drops the remainder: 12 characters give (40 - 12) / 2 = 14 spaces and 13 give 13.
  // At 29 it still gives 5, but from 30 on the padding is dropped altogether.
  const std::string pad(length > 29 ? 0 : static_cast<size_t>((40 - length) / 2), ' ');
  if (do254) {
    return "The DO-254 documents have been created, in\n" + pad + directory +
           ".\nThey are DocBook files with names like PHAC." + ext + ",\nHDP." + ext + ", HVVP." + ext + ", HCMP." +
           ext + ", and so on.";
  }
  return "The DO-178B documents have been created, in\n" + pad + directory +
         ".\nThey are DocBook files with names like PSAC." + ext + ",\nSDP." + ext + ", SVP." + ext + ", SCMP." + ext +
         ", and so on.";
}

// Runs `body` with the working directory set to `dir`.
template <typename F>
void InDirectory(const std::string& dir, F body) {
  // The working directory belongs to the whole process, so it is saved here and put back below. If
  // it cannot be read or changed, the body does not run and the test fails.
  char previous[4096];
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  ASSERT_EQ(0, chdir(dir.c_str()));
  body();
  // A fatal assertion inside the body returns from the body only, so this line is still reached
  // and later tests start from the old directory.
  ASSERT_EQ(0, chdir(previous));
}

// The ending must match exactly, including case, and must be the very end of the name: "axml"
// lacks the dot and "a.xml/" has a character after it. Each name is tried interactively, where the
// refusal is a dialog, and in batch mode, where it is a line on stdout.
TEST(BuildDocuments, RefusesNamesThatDoNotEndInXml) {
  TempDir dir("refuse");
  for (const std::string name : {"a.XML", "a.xml.bak", "a.xm", "axml", "a.xml/"}) {
    ProjectDataset dataset;
    FillDataset(dataset, dir.File(name));
    AppSettings settings = SettingsFor();
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(kNotXml, "Error", Icon::Error, Buttons::Ok);
    EXPECT_EQ(1, BuildDocuments(false, dataset, settings, dialogs)) << name;
    ::testing::internal::CaptureStdout();
    // No second dialog is scripted for the batch call; the whole captured output has to be the
    // message and a newline.
    EXPECT_EQ(1, BuildDocuments(true, dataset, settings, dialogs)) << name;
    EXPECT_EQ(std::string(kNotXml) + "\n", ::testing::internal::GetCapturedStdout()) << name;
  }
}

// With the default settings the directory name carries the local date between the dataset's base
// name and ".documents".
TEST(BuildDocuments, DatedDirectoryBesideTheDataset) {
  TempDir dir("dated");
  ProjectDataset dataset;
  FillDataset(dataset, dir.File("Alpha.xml"));
  AppSettings settings = SettingsFor();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. The zero padding keeps
  // the date at eight digits, so a tm_mon of 2 appears as 03.
  std::snprintf(date, sizeof date, "%04d%02d%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  // The trailing slash is part of the expected text and also lets the file names below be appended
  // directly.
  const std::string out = dir.File(std::string("Alpha-") + date + ".documents/");
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage(Completion(out), "Status", Icon::Information, Buttons::Ok);
  ::testing::internal::CaptureStdout();
  // The build prints to stdout even when its result is shown in a dialog. The capture keeps that
  // text out of the test log and its content is dropped.
  EXPECT_EQ(0, BuildDocuments(false, dataset, settings, dialogs));
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(FileExists(out + "PSAC.sgml"));
  EXPECT_TRUE(FileExists(out + "Sections.log"));
  EXPECT_TRUE(FileExists(out + "Sections.xml"));
  EXPECT_EQ("", ValidateDocbookDirectory(out));
}

// Four builds go into the same directory: the first batch build creates it, the second reuses it
// without asking, and two interactive builds then ask, answered with No and with Yes.
TEST(BuildDocuments, ReuseIsSilentInBatchAndAskedOtherwise) {
  TempDir dir("reuse");
  ProjectDataset dataset;
  FillDataset(dataset, dir.File("Alpha.xml"));
  AppSettings settings = SettingsFor();
  settings.undated_output_directory = true;
  const std::string out = dir.File("Alpha.documents");
  ScriptedDialogs dialogs;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(0, BuildDocuments(true, dataset, settings, dialogs));
  // A file the build knows nothing about, placed between the two batch builds to show whether
  // reuse empties the directory.
  WriteFile(out + "/keep.txt", "mine");
  EXPECT_EQ(0, BuildDocuments(true, dataset, settings, dialogs));
  std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, printed.find(Completion(out + "/") + "\n"));
  EXPECT_EQ("mine", ReadFile(out + "/keep.txt"));  // reuse removes nothing
  EXPECT_EQ("", ValidateDocbookDirectory(out));

  const std::string question =
      "The output directory already exists:\n" + out + "\nIs it okay to overwrite the existing contents?";
  // Answering No leads to a second dialog and result 1, so two messages are scripted for this one
  // build.
  dialogs.ExpectMessage(question, "Advisory", Icon::Warning, Buttons::YesNo, Answer::No);
  dialogs.ExpectMessage("Aborted by user.", "Error", Icon::Error, Buttons::Ok);
  // Replaces a real document with a marker. It has to survive the refused build, which shows that
  // the question comes before any writing to this file, and has to be gone after the accepted one.
  WriteFile(out + "/PSAC.sgml", "old");
  EXPECT_EQ(1, BuildDocuments(false, dataset, settings, dialogs));
  EXPECT_EQ("old", ReadFile(out + "/PSAC.sgml"));

  dialogs.ExpectMessage(question, "Advisory", Icon::Warning, Buttons::YesNo, Answer::Yes);
  dialogs.ExpectMessage(Completion(out + "/"), "Status", Icon::Information, Buttons::Ok);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(0, BuildDocuments(false, dataset, settings, dialogs));
  ::testing::internal::GetCapturedStdout();
  EXPECT_NE("old", ReadFile(out + "/PSAC.sgml"));
}

// Two ways to end up without an output directory: the name is taken by a plain file, or the
// directory cannot be made. One is run with dialogs and the other in batch mode, and both give
// result 1.
TEST(BuildDocuments, DirectoryProblems) {
  TempDir dir("dirs");
  AppSettings settings = SettingsFor();
  settings.undated_output_directory = true;
  {
    ProjectDataset dataset;
    FillDataset(dataset, dir.File("Taken.xml"));
    WriteFile(dir.File("Taken.documents"), "a file");
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(
        "The name we want to use for the output directory\nis not available:\n" + dir.File("Taken.documents"), "Error",
        Icon::Error, Buttons::Ok);
    EXPECT_EQ(1, BuildDocuments(false, dataset, settings, dialogs));
  }
  {
    ProjectDataset dataset;
    // Neither "missing" nor "deeper" exists, and the build does not create parent directories, so
    // making A.documents fails.
    FillDataset(dataset, dir.File("missing/deeper/A.xml"));
    ScriptedDialogs dialogs;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(1, BuildDocuments(true, dataset, settings, dialogs));
    // The comparison covers everything printed, so nothing may come before or after the message.
    EXPECT_EQ("Cannot create the ouput directory\n\"" + dir.File("missing/deeper/A.documents") + "\"\n",
              ::testing::internal::GetCapturedStdout());
  }
}

TEST(BuildDocuments, CompletionMessagePadsShortPaths) {
  // (40 - length) / 2 spaces before a path of up to 29 characters, none after.
  const struct {
    // Length of the shown path with its slash, next to the spaces expected before it. The pairs
    // 12/13 and 28/29 cover even and odd lengths, and 29/30 the step from 5 spaces to none.
    int length;
    size_t spaces;
  } cases[] = {{12, 14}, {13, 13}, {28, 6}, {29, 5}, {30, 0}, {45, 0}};
  AppSettings settings = SettingsFor();
  for (const auto& c : cases) {
    // One character less than the length, because the slash supplies the last one.
    const std::string shown = std::string(static_cast<size_t>(c.length - 1), 'n') + "/";
    EXPECT_EQ("The DO-178B documents have been created, in\n" + std::string(c.spaces, ' ') + shown +
                  ".\nThey are DocBook files with names like PSAC.sgml,\nSDP.sgml, SVP.sgml, SCMP.sgml, and so on.",
              CompletionMessage(shown, settings))
        << c.length;
  }
  // One real build shows the message with its padding.
  TempDir dir("pad");
  settings.undated_output_directory = true;
  // Only a relative dataset name gives a path known to be short: "a.documents/" has 12 characters
  // and gets 14 spaces. A name made with dir.File would bring the temporary directory's path into
  // the message.
  InDirectory(dir.path(), [&] {
    ProjectDataset dataset;
    FillDataset(dataset, "a.xml");
    ScriptedDialogs dialogs;
    dialogs.ExpectMessage(Completion("a.documents/"), "Status", Icon::Information, Buttons::Ok);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(0, BuildDocuments(false, dataset, settings, dialogs));
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ("", ValidateDocbookDirectory("a.documents/"));
  });
}

// Combining works differently here than in DO-178B mode: HRD-HDRD takes the place of HRD, but HDRD
// is still written as well, so all fourteen files exist.
TEST(BuildDocuments, Do254XmlMessageAndFileNames) {
  TempDir dir("do254");
  ProjectDataset dataset;
  FillDataset(dataset, dir.File("B.xml"));
  AppSettings settings = SettingsFor("4.4");
  settings.do254_mode = true;
  settings.undated_output_directory = true;
  settings.combine_srd_sdd = true;
  ScriptedDialogs dialogs;
  dialogs.ExpectMessage(Completion(dir.File("B.documents/"), true, "xml"), "Status", Icon::Information, Buttons::Ok);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(0, BuildDocuments(false, dataset, settings, dialogs));
  ::testing::internal::GetCapturedStdout();
  const std::string out = dir.File("B.documents/");
  for (const char* name :
       {"PHAC", "HDP", "HVVP", "HCMP", "HPAP", "RS", "HDS", "VVS", "HRD-HDRD", "HDRD", "HTPR", "HATC", "HARS", "HAS"}) {
    EXPECT_TRUE(FileExists(out + name + ".xml")) << name;
  }
  EXPECT_FALSE(FileExists(out + "HRD.xml"));
  EXPECT_EQ("", ValidateDocbookDirectory(out));
}

// In DO-178B mode the combined file replaces both SRD and SDD, so neither single file may appear.
TEST(WriteDocumentSet, CombinedDo178bWritesNoSdd) {
  TempDir dir("combined");
  ProjectDataset dataset;
  FillDataset(dataset, dir.File("C.xml"));
  AppSettings settings = SettingsFor();
  settings.combine_srd_sdd = true;
  ::testing::internal::CaptureStdout();
  // WriteDocumentSet is called directly, without the name check, directory handling and dialogs of
  // BuildDocuments. It is given an existing directory ending in a slash.
  EXPECT_EQ(0, WriteDocumentSet(dataset.root.item, dir.path() + "/", settings));
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(FileExists(dir.File("SRD-SDD.sgml")));
  EXPECT_FALSE(FileExists(dir.File("SDD.sgml")));
  EXPECT_FALSE(FileExists(dir.File("SRD.sgml")));
  // The slash in the combined document's identifier is printed as a character reference. The next
  // check makes sure that no separate SDD identifier is printed either.
  EXPECT_NE(std::string::npos, printed.find("XxxxIdentifier \"SRD&#47;SDD_Identifier\"\n"));
  EXPECT_EQ(std::string::npos, printed.find("XxxxIdentifier \"SDD_Identifier\""));
  EXPECT_EQ("", ValidateDocbookDirectory(dir.path()));
}

TEST(WriteDocumentSet, DocumentThatCannotBeOpenedGivesCodeTwo) {
  TempDir dir("code2");
  ProjectDataset dataset;
  FillDataset(dataset, dir.File("D.xml"));
  AppSettings settings = SettingsFor();
  settings.undated_output_directory = true;
  const std::string out = dir.File("D.documents");
  // The output directory is made beforehand so that an obstacle can be placed in it; batch mode
  // reuses it without asking.
  ASSERT_EQ(0, mkdir(out.c_str(), 0777));
  // Tests run as root: a directory in the way stops the open where permissions would not.
  ASSERT_EQ(0, mkdir((out + "/SVP.sgml").c_str(), 0777));
  ScriptedDialogs dialogs;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(1, BuildDocuments(true, dataset, settings, dialogs));
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // The first number is the error code, the second the document's index counted from 0: PSAC is 0,
  // SDP 1, SVP 2.
  EXPECT_NE(std::string::npos, printed.find("Could not create documents.\nError code #2 on document #2\n")) << printed;
  EXPECT_TRUE(FileExists(out + "/SDP.sgml"));
  EXPECT_FALSE(FileExists(out + "/SCMP.sgml"));  // nothing after the failing one
  EXPECT_EQ("", ValidateDocbookFile(out + "/PSAC.sgml") + ValidateDocbookFile(out + "/SDP.sgml"));
  ::testing::internal::CaptureStdout();
  // WriteDocumentSet packs error code and document index into one int, here 2 * 256 + 2 = 514,
  // while BuildDocuments turns such a failure into a plain 1.
  EXPECT_EQ(2 * 256 + 2, WriteDocumentSet(dataset.root.item, out + "/", settings));
  ::testing::internal::GetCapturedStdout();
}

// Builds in a child process whose files may grow to `limit` bytes; gives the
// child's result and what it printed.
std::pair<int, std::string> BuildWithFileSizeLimit(ProjectDataset& dataset, const AppSettings& settings, rlim_t limit) {
  // The size limit applies to a whole process, so the build runs in a child and the test process
  // keeps its own limits. The child's stdout comes back through this pipe.
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {-1, ""};
  // Text still in the stdio buffer would be copied by fork and come out a second time, through the
  // child's pipe.
  std::fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    dup2(pipe_fds[1], 1);
    // Going over the file size limit raises SIGXFSZ, which ends a process by default. With the
    // signal ignored, the write fails with an error instead, and that error is what the build has
    // to report.
    signal(SIGXFSZ, SIG_IGN);
    rlimit rl{limit, limit};
    setrlimit(RLIMIT_FSIZE, &rl);
    ScriptedDialogs* dialogs = new ScriptedDialogs;  // never destroyed: the child has no test to report to
    int result = BuildDocuments(true, dataset, settings, *dialogs);
    // _exit does not flush stdio buffers, so without this the build's messages could be lost.
    // _exit is used because a normal exit would run the exit handlers inherited from the test
    // program.
    std::fflush(stdout);
    _exit(result);
  }
  // The read loop ends only when every write end is closed, so the parent has to give up its own
  // copy first.
  close(pipe_fds[1]);
  std::string printed;
  char buffer[4096];
  // Reading to the end comes before waitpid: a child that prints more than the pipe holds would
  // otherwise block while the parent waits for it.
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives 128 plus the signal number, which cannot be mistaken for the
  // result 1 the test expects.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), printed};
}

TEST(WriteDocumentSet, WriteFailureGivesCodeThreeWithTheDocumentIndex) {
  TempDir dir("code3");
  AppSettings settings = SettingsFor();
  settings.undated_output_directory = true;
  struct Case {
    // Both sizes are above the 4096 byte limit used below. They differ in when the failure shows:
    // 200000 characters while writing, 6000 only when the file is closed.
    std::string text;  // text of the one SVCP section
    const char* what;
  } cases[] = {
      {std::string(200000, 'x'), "a write fails while the document is written"},
      {std::string(6000, 'y'), "the last bytes are lost when the file is closed"},
  };
  for (const Case& c : cases) {
    ProjectDataset dataset;
    dataset.path = dir.File("E.xml");
    // Index 10 is left out, so the other documents get just this short section and stay below the
    // limit; only document 10 receives the big text.
    AddChild(dataset.root.item, "Small", "TBD", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13}, "Short.");
    AddChild(dataset.root.item, "Big", "TBD", {10}, c.text);
    auto [status, printed] = BuildWithFileSizeLimit(dataset, settings, 4096);
    EXPECT_EQ(1, status) << c.what;
    EXPECT_NE(std::string::npos, printed.find("Could not create documents.\nError code #3 on document #10\n"))
        << c.what << "\n"
        << printed;
    // SECI comes after the failing document and must be absent, while SDD comes before it and must
    // be complete.
    EXPECT_TRUE(FileExists(dir.File("E.documents/SECI.sgml")) == false) << c.what;
    EXPECT_EQ("", ValidateDocbookFile(dir.File("E.documents/SDD.sgml"))) << c.what;
  }
}

// Each build moves the earlier snapshots one step along. After the third, Sections.xml holds
// "three", Sections.xml.bak "two" and Sections.xml.bk2 "one".
TEST(SectionSnapshot, ThreeBuildsKeepTwoPreviousSnapshots) {
  TempDir dir("snapshot");
  ProjectDataset dataset;
  FillDataset(dataset, dir.File("F.xml"));
  AppSettings settings = SettingsFor();
  std::vector<std::string> snapshots, logs;
  for (const char* text : {"one", "two", "three"}) {
    dataset.root.item.child->text = text;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(0, WriteDocumentSet(dataset.root.item, dir.path() + "/", settings));
    ::testing::internal::GetCapturedStdout();
    // Read after each build, because the next one replaces the file; the copies are later compared
    // with the backups byte for byte.
    snapshots.push_back(ReadFile(dir.File("Sections.xml")));
    logs.push_back(ReadFile(dir.File("Sections.log")));
  }
  EXPECT_NE(std::string::npos, snapshots[2].find(">three<"));
  EXPECT_EQ(snapshots[1], ReadFile(dir.File("Sections.xml.bak")));
  EXPECT_EQ(snapshots[0], ReadFile(dir.File("Sections.xml.bk2")));
  // Only the checksum changes with the text.
  EXPECT_EQ(logs[0].substr(0, logs[0].find("CRC=")), logs[2].substr(0, logs[2].find("CRC=")));
  // With a single section the log is one line. The part before "CRC=" was just found equal, so the
  // difference lies in the checksum onwards.
  EXPECT_NE(logs[0], logs[2]);
  EXPECT_EQ("", ValidateDocbookDirectory(dir.path()));
}

// The log keeps the keys PSAC, SRD and DD although the documents themselves get DO-254 names in
// this mode.
TEST(SectionLog, KeysStayTheSameInDo254Mode) {
  TempDir dir("log254");
  ProjectDataset dataset;
  dataset.path = dir.File("G.xml");
  DataItem& scope = AddChild(dataset.root.item, "Scope", "TBD", {0, 8}, "");
  // "123456789" is the customary check input for CRC-32, whose result is 0xCBF43926. Empty text
  // gives 0x00000000, as the two other sections show.
  AddChild(scope, "Inner", "TBD", {0, 9}, "123456789");
  // A section that belongs to no document is still logged, with its level, checksum and name but
  // without any section number.
  AddChild(dataset.root.item, "Lost", "TBD", {}, "");
  AppSettings settings = SettingsFor();
  settings.do254_mode = true;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(0, WriteDocumentSet(dataset.root.item, dir.path() + "/", settings));
  ::testing::internal::GetCapturedStdout();
  // Each line starts with the nesting level: Scope is 1 and its child Inner is 2, numbered 1.1 in
  // PSAC. In index 9 Inner is numbered 1, since its parent is not in that document.
  EXPECT_EQ(
      "1 PSAC=1 SRD=1 CRC=0x00000000 NAME=Scope\n"
      "2 PSAC=1.1 DD=1 CRC=0xCBF43926 NAME=Inner\n"
      "1 CRC=0x00000000 NAME=Lost\n",
      ReadFile(dir.File("Sections.log")));
  EXPECT_EQ("", ValidateDocbookDirectory(dir.path()));
}

}  // namespace
}  // namespace rurirud::testing

namespace rurirud::testing {
namespace {

TEST(WriteDocumentSet, DeepNestingIsWalkedWithoutRecursion) {
  TempDir dir("deep");
  ProjectDataset dataset;
  DataItem* parent = &dataset.root.item;
  constexpr int kDepth = 4000;
  // Every new item becomes the parent of the next, giving one chain 4000 levels deep. Empty and
  // non-empty texts alternate, so both kinds are nested.
  for (int i = 0; i < kDepth; ++i) parent = &AddChild(*parent, "Level", "TBD", {0}, i % 2 ? "x" : "");
  AppSettings settings = SettingsFor();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(0, WriteDocumentSet(dataset.root.item, dir.path() + "/", settings));
  ::testing::internal::GetCapturedStdout();
  std::string deepest = "1";
  // The deepest number has one "1" per level: the first is set above and the loop adds the other
  // 3999.
  for (int i = 1; i < kDepth; ++i) deepest += ".1";
  EXPECT_EQ(deepest, parent->section_numbers[0]);
  EXPECT_EQ(kDepth, parent->section_depths[0]);
  const std::string document = ReadFile(dir.File("PSAC.sgml"));
  // The document has to reach its proper end after the last section is closed.
  EXPECT_NE(std::string::npos, document.find("</section>\n\n</article>\n"));
}

}  // namespace
}  // namespace rurirud::testing
