// FOP's configuration is checked before anything is rendered: the project's
// own reads with every font it embeds, and a missing font file is named.
#include <gtest/gtest.h>

#include <string>

#include "publish/fop.h"
#include "tests/support/test_files.h"

namespace rurirud {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Calls publish::FopConfigurationProblem directly and judges the text it returns: an empty string
// means the configuration can be used, anything else is the message to show. The first test passes
// the project's configuration, and the second writes small ones into a temporary folder, some
// usable and some not.
TEST(FopConfiguration, TheProjectsOwnEmbedsFontsThatAreInstalled) {
  EXPECT_EQ(publish::FopConfigurationProblem(std::string(RURIRUD_BIN_DIR) + "/publish/fop.xconf"), "");
}

TEST(FopConfiguration, NamesTheFontFileThatIsMissingOrTheFileThatIsNoConfiguration) {
  TempDir work("fop-configuration");
  WriteFile(work.File("here.ttf"), "font");
  // Each case is a whole configuration and the part of the message it must cause. Only here.ttf
  // exists, so gone.ttf is the font that must be named, although here.ttf is listed before it.
  const struct {
    const char* name;
    std::string text;
    std::string named;  // in the message; "" for none
  } cases[] = {
      {"relative to the font base",
       "<fop><font-base>file://" + work.path() + "/</font-base><fonts><font embed-url=\"here.ttf\"/></fonts></fop>",
       ""},
      {"an absolute URL", "<fop><fonts><font embed-url=\"file://" + work.File("here.ttf") + "\"/></fonts></fop>", ""},
      {"a missing file",
       "<fop><font-base>" + work.path() +
           "</font-base><renderers><renderer><fonts>"
           "<font embed-url=\"here.ttf\"/><font embed-url=\"gone.ttf\"/></fonts></renderer></renderers></fop>",
       work.File("gone.ttf") + " that "},
      {"no XML", "fonts: here.ttf", "is missing or no FOP configuration"},
      {"another root", "<fonts/>", "is missing or no FOP configuration"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case overwrites the same file, so the cases stay independent of each other.
    WriteFile(work.File("fop.xconf"), c.text);
    const std::string problem = publish::FopConfigurationProblem(work.File("fop.xconf"));
    if (c.named.empty()) {
      EXPECT_EQ(problem, "");
    } else {
      EXPECT_NE(problem.find(c.named), std::string::npos) << problem;
      // The message must name the configuration as well as the cause.
      EXPECT_NE(problem.find(work.File("fop.xconf")), std::string::npos) << problem;
    }
  }
  // This file is never written, so the path itself must be reported.
  EXPECT_NE(publish::FopConfigurationProblem(work.File("absent.xconf")).find("absent.xconf"), std::string::npos);
}

}  // namespace
}  // namespace rurirud
