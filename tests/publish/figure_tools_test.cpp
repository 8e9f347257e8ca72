// The tools publishing starts on a dataset's graphics and documents are shut
// in: Ghostscript gets a private, empty temporary folder and a time limit, so
// an EPS that reads, writes or deletes files there touches nothing of ours
// and one that loops does not hold publishing; two graphics convert at once;
// a failing tool is reported by its first line that names the cause.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/publish/publish_case.h"

namespace rurirud {
namespace {

using testing::ReadFile;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFile;

constexpr char kSecret[] = "SECRET-IN-THE-TEMPORARY-FOLDER";

void MakeScript(const std::string& path, const std::string& text) {
  WriteFile(path, text);
  ::chmod(path.c_str(), 0755);
}

// A dataset whose PSAC and SDP each show one graphic.
void WriteDataset(const std::string& path, const std::string& psac_graphic, const std::string& sdp_graphic) {
  // The DocBook markup is escaped because it is the text of the element, not child elements. The
  // attribute named by `document`, set to "YES", puts the item into that document.
  auto item = [](const std::string& name, const std::string& document, const std::string& graphic) {
    return " <" + name + " HINT=\"\" " + document + "=\"YES\">&lt;DocBook&gt;&lt;para&gt;&lt;graphic fileref=\"" +
           graphic + "\"/&gt;&lt;/para&gt;&lt;/DocBook&gt;</" + name + ">\n";
  };
  WriteFile(path, "<Project HINT=\"\">\n" + item("Plan", "PSAC", psac_graphic) +
                      item("Development", "SDP", sdp_graphic) + "</Project>\n");
}

// The program runs before the line is drawn, so one that raises an error or loops never finishes
// the page. An empty program gives a harmless 20 by 20 figure.
std::string Eps(const std::string& program) {
  return "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 20\n" + program + "\n0 0 moveto 20 20 lineto stroke\n";
}

// One PostScript program that must be stopped, with the start of the cause expected in the
// warning.
struct HostileEps {
  const char* name;
  const char* program;  // PostScript; {} is the publishing process's temporary folder
  const char* reason;   // the warning's cause
};

void PrintTo(const HostileEps& c, std::ostream* out) { *out << c.name; }

// Deleting and renaming accept any PostScript error name, while reading and writing must give
// invalidfileaccess. The 2 s in the last case has to match --figure-time-limit in the test.
const HostileEps kHostileEps[] = {
    {"WritesAFile", "({}/pwned) (w) file closefile", "Error: /invalidfileaccess"},
    {"ReadsAFile", "({}/secret) (r) file 64 string readstring pop pop", "Error: /invalidfileaccess"},
    {"DeletesAFile", "({}/victim) deletefile", "Error: /"},
    {"RenamesAFile", "({}/victim) ({}/moved) renamefile", "Error: /"},
    {"LoopsForever", "{} loop", "timed out after 2 s"},
};

class EpsFigure : public ::testing::TestWithParam<HostileEps> {};

// Pairs a hostile graphic with a plain one, so one run shows both that the first is contained and
// that the second is still converted.
TEST_P(EpsFigure, TouchesNothingInTheTemporaryFolderAndIsNamedWithItsCause) {
  const HostileEps& c = GetParam();
  TempDir work("publish-eps");
  const std::string temporary = work.File("tmp");
  std::filesystem::create_directories(temporary);
  WriteFile(temporary + "/secret", kSecret);
  WriteFile(temporary + "/victim", kSecret);
  std::string program = c.program;
  // Searching for "{}/" with its slash leaves the empty procedure in "{} loop" alone. Two
  // characters are replaced, so with /t/tmp the text "({}/pwned)" becomes "(/t/tmp/pwned)".
  for (size_t at = program.find("{}/"); at != std::string::npos; at = program.find("{}/")) {
    program.replace(at, 2, temporary);
  }
  WriteFile(work.File("hostile.eps"), Eps(program));
  WriteFile(work.File("plain.eps"), Eps(""));
  WriteDataset(work.File("d.xml"), "hostile", "plain");
  const std::string output = work.File("site");
  // The dataset is given relative to the working folder, which is why the warning below names
  // ./hostile.eps.
  RunResult r = testing::PublishWithEnvironment(
      {"TMPDIR=" + temporary}, {"--html", "--figure-time-limit=2", "--output=" + output, "d.xml"}, work.path());
  // A graphic that cannot be converted is a warning, so publishing still succeeds.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("warning: graphic \"hostile\": Ghostscript could not convert ./hostile.eps to PNG: " +
                       std::string(c.reason)),
            std::string::npos)
      << r.err;
  // "pwned" or "moved" would appear here as an extra name, and a deleted or renamed "victim" would
  // be absent.
  EXPECT_EQ(testing::NamesIn(temporary), (std::set<std::string>{"secret", "victim"})) << "nothing made or removed";
  EXPECT_EQ(ReadFile(temporary + "/victim"), kSecret);
  EXPECT_EQ(testing::NamesIn(output + "/html/figures"), std::set<std::string>{"plain.png"})
      << "the harmless graphic is converted";
  // The page keeps a visible note where the graphic would have been.
  EXPECT_NE(ReadFile(output + "/html/PSAC.html").find("[graphic hostile cannot be shown]"), std::string::npos);
  std::set<std::string> left = testing::NamesIn(output);
  left.erase(".rurirud-published");  // the site's own record
  EXPECT_EQ(left, (std::set<std::string>{"docbook", "html"})) << "no private folder left";
}

INSTANTIATE_TEST_SUITE_P(Cases, EpsFigure, ::testing::ValuesIn(kHostileEps),
                         [](const ::testing::TestParamInfo<HostileEps>& info) { return std::string(info.param.name); });

// A stand-in Ghostscript that succeeds only when another one runs at the
// same time (within 20 s), and notes where and how it was started.
constexpr char kMeetingGs[] =
    "#!/bin/sh\n"
    "echo \"$TMPDIR $(pwd) $*\" >> \"$MEETING/log\"\n"
    "touch \"$MEETING/$$\"\n"
    "i=0\n"
    "while [ $i -lt 200 ] && [ $(ls \"$MEETING\" | wc -l) -lt 3 ]; do sleep 0.1; i=$((i+1)); done\n"
    "[ $(ls \"$MEETING\" | wc -l) -ge 3 ] || { echo 'Error: converted alone'; exit 1; }\n"
    "for a; do case \"$a\" in -sOutputFile=*) printf '\\211PNG\\r\\n\\032\\n' > \"${a#-sOutputFile=}\";; esac; done\n";

// Replaces Ghostscript with the script above, which succeeds only if a second copy is running, and
// then reads its log to see where each copy was started.
TEST(EpsConversion, RunsForTwoGraphicsAtOnceEachInAPrivateFolder) {
  TempDir work("publish-eps-meeting");
  const std::string bin = work.File("bin");
  const std::string meeting = work.File("meeting");
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(meeting);
  MakeScript(bin + "/gs", kMeetingGs);
  WriteFile(work.File("one.eps"), Eps(""));
  WriteFile(work.File("two.eps"), Eps(""));
  WriteDataset(work.File("d.xml"), "one", "two");
  const std::string output = work.File("site");
  // The script waits for three entries in the meeting folder: the log and one file for each of two
  // processes. It gives up after 200 waits of 0.1 s, so the 60 s limit leaves it time to report
  // that itself.
  RunResult r = testing::PublishWithEnvironment(
      {"PATH=" + bin + ":/usr/bin:/bin", "MEETING=" + meeting, "TMPDIR=" + work.path()},
      {"--html", "--jobs=4", "--figure-time-limit=60", "--output=" + output, "d.xml"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("warning: "), std::string::npos) << "neither waited for the other: " << r.err;
  EXPECT_EQ(testing::NamesIn(output + "/html/figures"), (std::set<std::string>{"one.png", "two.png"}));
  // Each ran with its own temporary folder as its working folder, with -dSAFER, and the folder is gone.
  const std::string log = ReadFile(meeting + "/log");
  std::vector<std::string> lines;
  // Splits the log at line ends; each echo in the script writes one complete line.
  for (size_t start = 0, end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(log.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 2u) << log;
  std::set<std::string> folders;
  for (const std::string& line : lines) {
    const std::string folder = line.substr(0, line.find(' '));
    // A line reads "TMPDIR working-folder arguments". For the folder /t/a, of length 4, the five
    // characters from position 5 must be "/t/a ", so both paths are the same.
    EXPECT_EQ(line.compare(folder.size() + 1, folder.size() + 1, folder + " "), 0) << line;
    // The private folder must not be the TMPDIR that publishing itself was given.
    EXPECT_NE(folder, work.path()) << line;
    EXPECT_NE(line.find(" -dSAFER "), std::string::npos) << line;
    EXPECT_EQ(line.find("NOSAFER"), std::string::npos) << line;
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
    folders.insert(folder);
  }
  // Two different names show that the conversions did not share a folder.
  EXPECT_EQ(folders.size(), 2u) << log;
}

// A stand-in FOP that fails the way Java does: log lines, the cause, a stack.
constexpr char kFailingFop[] =
    "#!/bin/sh\n"
    "echo 'WARNING: Font \"Symbol,normal,700\" not found. Substituting with \"Symbol,normal,400\".' >&2\n"
    "echo 'Jan 04, 2025 10:01:02 PM org.apache.fop.cli.Main startFOP' >&2\n"
    "echo \"SEVERE: Exception java.io.FileNotFoundException: $5 (Too many open files)\" >&2\n"
    "echo 'java.io.FileNotFoundException: out.pdf (Too many open files)' >&2\n"
    "i=0; while [ $i -lt 40 ]; do echo \"\tat org.apache.fop.cli.Main.frame$i(Main.java:$i)\" >&2; i=$((i+1)); done\n"
    "echo '\t... 12 more' >&2\n"
    "exit 1\n";

// Feeds publishing a long Java-style failure and expects one line of it in the error: the SEVERE
// line, not the font warning or the log header before it, nor the stack after it.
TEST(FopFailure, IsReportedByTheLineThatNamesTheCause) {
  TempDir work("publish-fop-cause");
  const std::string bin = work.File("bin");
  std::filesystem::create_directories(bin);
  MakeScript(bin + "/fop", kFailingFop);
  MakeScript(bin + "/java", "#!/bin/sh\nexit 0\n");
  WriteDataset(work.File("d.xml"), "none", "none");
  RunResult r = testing::PublishWithEnvironment({"PATH=" + bin + ":/usr/bin:/bin"},
                                                {"--pdf", "--output=" + work.File("site"), "d.xml"}, work.path());
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("error: PSAC.pdf: FOP failed (status 1): SEVERE: Exception java.io.FileNotFoundException: "),
            std::string::npos)
      << r.err;
  // The script prints its fifth argument, the output path, so this also shows that FOP writes to a
  // .tmp name and not to the final one.
  EXPECT_NE(r.err.find("PSAC.pdf.tmp (Too many open files)\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("at org.apache"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("Substituting"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace rurirud
