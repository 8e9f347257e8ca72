// The real program in batch mode leaves in a reused documents folder only
// the documents of its own set and format, names those of other builds it
// removes, and touches nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "tests/docgen/docgen_test_util.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

RunResult Build(const TempDir& dir, const std::vector<std::string>& switches) {
  std::vector<std::string> argv{BinPath("Rurirud"), "-l=0", "--batch", "-o"};
  argv.insert(argv.end(), switches.begin(), switches.end());
  argv.push_back("dataset.xml");
  return RunProgram(argv, dir.path());
}

// The names in the documents folder, without the snapshots earlier builds left.
std::set<std::string> DocumentsFolder(const TempDir& dir) {
  std::set<std::string> names = NamesIn(dir.File("dataset.documents"));
  names.erase("Sections.xml.bak");
  names.erase("Sections.xml.bk2");
  return names;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

std::vector<std::string> Do178bSgml() {
  return {"PSAC.sgml", "SDP.sgml", "SVP.sgml", "SCMP.sgml", "SQAP.sgml", "SRS.sgml", "SDS.sgml",
          "SCS.sgml",  "SRD.sgml", "SDD.sgml", "SVCP.sgml", "SECI.sgml", "SCI.sgml", "SAS.sgml"};
}

TEST(StaleDocuments, ABuildInAReusedFolderLeavesWhatAFreshBuildLeavesAndNamesWhatItRemoved) {
  struct Case {
    std::vector<std::string> first;
    std::vector<std::string> second;
    std::vector<std::string> removed;
  };
  const std::vector<Case> cases = {
      {{}, {"--DO-254", "--any-standard"}, Do178bSgml()},
      {{}, {"--x45"}, Do178bSgml()},
      {{"--combine-srd-sdd"}, {}, {"SRD-SDD.sgml"}},
      {{}, {"--combine-srd-sdd"}, {"SRD.sgml", "SDD.sgml"}},
      // The DO-254 merged document is written beside HDRD, not in place of it.
      {{"--DO-254", "--any-standard", "--combine-srd-sdd", "--x43"},
       {"--DO-254", "--any-standard", "--x43"},
       {"HRD-HDRD.xml"}},
      {{"--x412"}, {"--x44"}, {}},
      {{}, {}, {}},
  };
  for (const Case& c : cases) {
    std::string words;
    for (const std::string& s : c.first) words += " " + s;
    words += " then";
    for (const std::string& s : c.second) words += " " + s;
    SCOPED_TRACE(words);
    TempDir fresh("stale-fresh");
    CopyEverythingFixture(fresh);
    const RunResult alone = Build(fresh, c.second);
    ASSERT_EQ(0, alone.status) << alone.err;

    TempDir reused("stale-reused");
    CopyEverythingFixture(reused);
    ASSERT_EQ(0, Build(reused, c.first).status);
    const RunResult second = Build(reused, c.second);
    ASSERT_EQ(0, second.status) << second.err;
    EXPECT_EQ(alone.err, second.err);
    EXPECT_EQ(DocumentsFolder(fresh), DocumentsFolder(reused));

    // Byte for byte the lines of a fresh build, with one line more, before
    // the completion message, when something was removed.
    std::string expected = alone.out;
    if (!c.removed.empty()) {
      const size_t completion = expected.find("The DO-");
      ASSERT_NE(std::string::npos, completion) << expected;
      expected.insert(completion, "Removed " + std::to_string(c.removed.size()) +
                                      (c.removed.size() == 1 ? " document" : " documents") +
                                      " of another build from dataset.documents/: " + Joined(c.removed) + "\n");
    }
    EXPECT_EQ(expected, second.out);
  }
}

TEST(StaleDocuments, OnlyDocumentsABuildWroteAreRemoved) {
  TempDir dir("stale-others");
  CopyEverythingFixture(dir);
  ASSERT_EQ(0, Build(dir, {}).status);
  const std::string folder = dir.File("dataset.documents/");
  // Named like documents of another build, but no build wrote them.
  WriteFile(dir.File("outside.txt"), "kept");
  ASSERT_EQ(0, ::symlink("../outside.txt", (folder + "PSAC.xml").c_str()));
  ASSERT_EQ(0, ::mkdir((folder + "SDD.xml").c_str(), 0755));
  WriteFile(folder + "SRD.xml", "<?xml version=\"1.0\"?>\n<notes>the reviewer's own</notes>\n");
  WriteFile(folder + "HAS.xml", "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook");  // cut short
  // Other names than a build writes.
  WriteFile(folder + "REVIEW-NOTES.txt", "kept");
  WriteFile(folder + "psac.sgml", ReadFile(folder + "PSAC.sgml"));
  WriteFile(folder + "PSAC.sgml.orig", ReadFile(folder + "PSAC.sgml"));

  const RunResult run = Build(dir, {"--DO-254", "--any-standard"});
  ASSERT_EQ(0, run.status) << run.err;
  EXPECT_NE(std::string::npos, run.out.find("Removed 14 documents of another build from dataset.documents/: " +
                                            Joined(Do178bSgml()) + "\nThe DO-254 documents have been created"))
      << run.out;
  const std::set<std::string> names = NamesIn(folder);
  for (const char* kept : {"PSAC.xml", "SDD.xml", "SRD.xml", "HAS.xml", "REVIEW-NOTES.txt", "psac.sgml",
                           "PSAC.sgml.orig", "Sections.xml", "Sections.xml.bak", "Sections.log", "PHAC.sgml"}) {
    EXPECT_EQ(1u, names.count(kept)) << kept;
  }
  for (const std::string& removed : Do178bSgml()) EXPECT_EQ(0u, names.count(removed)) << removed;
  EXPECT_EQ("kept", ReadFile(dir.File("outside.txt")));
}

}  // namespace
}  // namespace rurirud::testing
