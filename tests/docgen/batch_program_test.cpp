// The real program in batch mode builds a valid document set, and reports a
// failed build with status 1.
#include <gtest/gtest.h>

#include "tests/docgen/docgen_test_util.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Each case builds in a fresh copy of the fixture and then checks the exit status, both output
// streams and the files. The two streams carry different things: "Success!" is looked for on
// stderr, the completion message on stdout.
TEST(BatchProgram, BuildsValidDocumentsWithTheSwitchesOfTheCommandLine) {
  struct Case {
    std::vector<std::string> switches;
    // The file whose name shows the effect of the switches. Without a combine switch it is
    // SRD.sgml; with --combine-srd-sdd it becomes SRD-SDD.xml, or HRD-HDRD.xml under --DO-254.
    const char* merged_file;
  } cases[] = {
      {{}, "SRD.sgml"},
      {{"--x412", "--combine-srd-sdd"}, "SRD-SDD.xml"},
      // A DO-178B dataset built as DO-254 on purpose.
      {{"--DO-254", "--any-standard", "--x43", "--combine-srd-sdd", "--no-forward-trace"}, "HRD-HDRD.xml"},
  };
  for (const Case& c : cases) {
    TempDir dir("batch");
    CopyEverythingFixture(dir);
    std::vector<std::string> argv{BinPath("Rurirud"), "-l=0", "--batch", "-o"};
    argv.insert(argv.end(), c.switches.begin(), c.switches.end());
    // The dataset name is relative and goes last, after the switches, so the output is expected
    // under the working directory, as dataset.documents with no date in the name.
    argv.push_back("dataset.xml");
    RunResult run = RunProgram(argv, dir.path());
    EXPECT_EQ(0, run.status) << run.out << run.err;
    EXPECT_NE(std::string::npos, run.err.find("Success!")) << run.err;
    EXPECT_NE(std::string::npos, run.out.find("documents have been created, in\n")) << run.out;
    EXPECT_TRUE(FileExists(dir.File(std::string("dataset.documents/") + c.merged_file))) << c.merged_file;
    EXPECT_EQ("", ValidateDocbookDirectory(dir.File("dataset.documents")));
  }
}

TEST(BatchProgram, FailedBuildGivesStatusOne) {
  TempDir dir("batch-fail");
  CopyEverythingFixture(dir);
  // A plain file under the output directory's name makes the build fail before it can write a
  // document.
  WriteFile(dir.File("dataset.documents"), "in the way");
  RunResult run = RunProgram({BinPath("Rurirud"), "-l=0", "--batch", "-o", "dataset.xml"}, dir.path());
  EXPECT_EQ(1, run.status) << run.out << run.err;
  EXPECT_NE(std::string::npos,
            run.out.find("The name we want to use for the output directory\nis not available:\ndataset.documents\n"))
      << run.out;
}

}  // namespace
}  // namespace rurirud::testing
