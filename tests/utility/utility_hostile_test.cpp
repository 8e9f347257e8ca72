// The utility on hostile input: a pattern that reaches the matching
// library's limit, a text of more than 10 MB, and a dataset that is a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

std::string OneRequirement(const std::string& text) {
  return "<Project HINT=\"\">\n <Req HINT=\"\" SRD=\"YES\">" + text + "</Req>\n</Project>\n";
}

TEST(UtilityHostile, MatchLimitIsAnErrorNotAMissingRequirement) {
  TempDir dir("utility-match-limit");
  // Forty "a" and nothing else: (a+)+ can divide them in exponentially many ways, and [^a] fails
  // after each one, so the search hits the limit before it can report "no match".
  WriteFile(dir.File("p.xml"), OneRequirement(std::string(40, 'a')));
  RunResult run =
      RunProgram({BinPath("Rurirud-utility"), "--trace-design", "--high-label-pattern=(a+)+[^a]", "p.xml"}, dir.path());
  EXPECT_EQ(1, run.status) << run.out << run.err;
  EXPECT_NE(std::string::npos, run.err.find("Error: Matching regular expression \"(a+)+[^a]\" failed in the text of "
                                            "<Req>: the search reached the matching library's limit"))
      << run.err;
}

TEST(UtilityHostile, TextOfMoreThanTenMegabytesIsRead) {
  TempDir dir("utility-huge-text");
  // The label stands before 11,000,000 filler characters, so the row in the matrix shows that the
  // long text was still read and searched.
  WriteFile(dir.File("h.xml"), OneRequirement("[SR1] shall " + std::string(11 * 1000 * 1000, 'x')));
  RunResult run = RunProgram({BinPath("Rurirud-utility"), "--trace-design", "h.xml"}, dir.path());
  EXPECT_EQ(0, run.status) << run.err;
  EXPECT_NE(std::string::npos, ReadFile(dir.File("Rurirud-trace-design.csv")).find("\"SRD [SR1]\""));
}

TEST(UtilityHostile, DatasetThatIsAFifoFailsAtOnce) {
  TempDir dir("utility-fifo");
  ASSERT_EQ(0, mkfifo(dir.File("f.xml").c_str(), 0644));
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here, so the
  // file type has to be found out before such an open or the run would hang.
  RunResult run = RunProgram({BinPath("Rurirud-utility"), "--trace-design", "f.xml"}, dir.path(), "", true, 60);
  EXPECT_EQ(1, run.status) << run.err;
  EXPECT_NE(std::string::npos, run.err.find("Error: f.xml is not a regular file\n")) << run.err;
}

}  // namespace
}  // namespace rurirud::testing
