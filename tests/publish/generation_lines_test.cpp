// Publishing keeps generation's lines off its standard output: its warnings
// are shown as the publish's own, and every line is in the generation log.
#include <gtest/gtest.h>

#include <string>

#include "tests/publish/publish_case.h"

namespace rurirud {
namespace {

using testing::BinPath;
using testing::ReadFile;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;
using testing::WriteFile;

// Publishes a two-item dataset in which each item draws one warning, then looks for generation's
// lines in three places: absent from standard output, the Scope warning on standard error, and
// both warnings in the log.
TEST(PublishGenerationLines, WarningsAreShownAndEveryLineIsLogged) {
  TempDir work("publish-lines");
  // The Scope text opens an emphasis tag and does not close it; the Layout text names a graphic
  // that the test does not create.
  WriteFile(work.File("d.xml"),
            "<Project HINT=\"\">\n"
            " <Scope HINT=\"\" PSAC=\"YES\">See &lt;emphasis&gt;this.</Scope>\n"
            " <Layout HINT=\"\" PSAC=\"YES\">&lt;DocBook&gt;&lt;para&gt;&lt;graphic fileref=\"absent\"/&gt;"
            "&lt;/para&gt;&lt;/DocBook&gt;</Layout>\n"
            "</Project>\n");
  const std::string output = work.File("site");
  RunResult r = RunProgram({BinPath("Rurirud-project"), "publish", "--html", "--output=" + output, "d.xml"},
                           work.path(), "", true, 300);
  ASSERT_EQ(r.status, 0) << r.err;
  // Fragments instead of whole lines, so one of these lines is still caught when the wording
  // around the fragment changes.
  for (const std::string& line : {std::string("Enlarging text buffer"), std::string("Identifier \""),
                                  std::string("has no partner"), std::string("absent")}) {
    EXPECT_EQ(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
  }
  // Standard error spells the prefix with a small letter, the log with a capital, so the two
  // searches cannot share one string.
  const std::string tag_warning =
      "warning: PSAC section 1 \"Scope\": <emphasis> has no partner or may not stand there; it is written as text.";
  EXPECT_NE(r.err.find(tag_warning), std::string::npos) << r.err;
  const std::string log = ReadFile(output + "/docbook/generation.log");
  EXPECT_NE(log.find("XxxxIdentifier \"PSAC_Identifier\"\n"), std::string::npos) << log;
  // The newline in front pins the warning to the start of a log line.
  EXPECT_NE(log.find("\nWarning: graphic \"absent\" of PSAC section 2 \"Layout\""), std::string::npos) << log;
  EXPECT_NE(log.find("\nWarning: PSAC section 1 \"Scope\": <emphasis> has no partner"), std::string::npos) << log;
}

}  // namespace
}  // namespace rurirud
