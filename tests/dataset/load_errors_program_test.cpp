// The example dataset spoilt as authors spoil it by hand: the console
// program names the line, the column, the item and the cause of each fault,
// and warns about an end tag that names another item without refusing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// The programs run with a temporary directory as their working directory, so this path is joined
// to the source directory instead of being left relative like "p.xml".
const std::string kExample = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity/fuel-quantity.xml";

// "line L, column C" of `offset` in `text` (the example is ASCII).
std::string LineAndColumn(const std::string& text, size_t offset) {
  const size_t line = static_cast<size_t>(std::count(text.begin(), text.begin() + offset, '\n')) + 1;
  // On the first line rfind gives npos, and npos + 1 wraps to 0, the right line start. Offset 0 is
  // handled apart because offset - 1 would wrap and search the whole text. In "ab\ncd", offset 4
  // finds the newline at 2, so the line starts at 3 and the column is 2.
  const size_t line_start = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
  return "line " + std::to_string(line) + ", column " + std::to_string(offset - line_start + 1);
}

// Drops one closing newline, then takes what follows the newline before it: "a\nb\n" gives end 3
// and start 1, hence "b". Text without a newline comes back whole, and empty text gives an empty
// string.
std::string LastLine(const std::string& text) {
  const size_t end = text.size() - (text.empty() || text.back() != '\n' ? 0 : 1);
  const size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1));
}

// Gives the first occurrence. ADD_FAILURE records a non-fatal failure and does not return, so the
// caller still receives npos when the text is gone.
size_t Find(const std::string& text, const std::string& what) {
  const size_t at = text.find(what);
  if (at == std::string::npos) ADD_FAILURE() << "the example no longer holds " << what;
  return at;
}

const std::string kTankMass = "\"Software Requirements Data\" > \"Software Functions\" > \"Tank Mass Computation\"";

// The edit is made in place and the returned offset counts in the edited bytes, because the
// expected line and column are worked out from the text after spoiling.
struct Spoilt {
  const char* name;
  // Spoils the example's bytes; gives the offset the message must name.
  std::function<size_t(std::string&)> spoil;
  std::string item;   // the title path named
  std::string cause;  // as the message words it
  int status;         // of prune
  bool warning;       // a warning (the file loads) rather than an error
};

TEST(LoadErrorsProgram, NameLineColumnItemAndCause) {
  const std::vector<Spoilt> cases{
      {"a raw < in a leaf's text",
       [](std::string& x) {
         const size_t at = Find(x, " in ten steps");
         x.insert(at, " while the error is < 1 kg");
         // The inserted words before the "<" are 20 bytes long, so the offset is at + 20, the "<"
         // itself.
         return at + std::string(" while the error is ").size();
       },
       kTankMass + " > \"TC-001 Accuracy at Level Attitude\"",
       "a \"<\" that does not begin a tag (a \"<\" in a text is written \"&lt;\")", 1, false},
      {"a raw < that reads as a start tag",
       [](std::string& x) {
         const size_t at = Find(x, " in ten steps");
         // "<b>" has the shape of a tag, yet the same cause is expected as for a "<" followed by a
         // space.
         x.insert(at, " if a<b>c");
         return at + std::string(" if a").size();
       },
       kTankMass + " > \"TC-001 Accuracy at Level Attitude\"",
       "a \"<\" that does not begin a tag (a \"<\" in a text is written \"&lt;\")", 1, false},
      {"a raw < in the text of an item with children",
       [](std::string& x) {
         const size_t at = Find(x, "probe capacitances and the fuel density");
         // This text belongs to the parent item itself, so the expected path stops at "Tank Mass
         // Computation" and names no child.
         x.insert(at, "<5 ");
         return at;
       },
       kTankMass, "a \"<\" that does not begin a tag (a \"<\" in a text is written \"&lt;\")", 1, false},
      {"a leaf's end tag misspelt",
       [](std::string& x) {
         const size_t at = Find(x, "</TC-001_Accuracy_at_Level_Attitude>");
         x.replace(at, std::string("</TC-001_Accuracy_at_Level_Attitude>").size(),
                   "</TC-001_Accuracy_at_Level_Atitude>");
         return at;
       },
       kTankMass + " > \"TC-001 Accuracy at Level Attitude\"",
       "the end tag </TC-001_Accuracy_at_Level_Atitude> names another title than the item's (error code #13)", 1,
       false},
      {"the end tag of an item with children misspelt",
       [](std::string& x) {
         const size_t at = Find(x, "</Probe_Sampling>");
         // The same kind of misspelling as in the leaf above, but on an item with children it
         // gives a warning and status 0, not error code #13.
         x.replace(at, std::string("</Probe_Sampling>").size(), "</Probe_Samplin>");
         return at;
       },
       kTankMass + " > \"Probe Sampling\"",
       "the end tag </Probe_Samplin> does not match the start tag <Probe_Sampling>", 0, true},
      {"cut inside a text",
       [](std::string& x) {
         // The trailing space makes the search match a start tag with attributes. Ten bytes of
         // text are kept, and the place expected is where the text begins, not where the file was
         // cut.
         const size_t start = Find(x, "<Probe_Sampling ");
         const size_t text = x.find('>', start) + 1;
         x.resize(text + 10);
         return text;
       },
       kTankMass + " > \"Probe Sampling\"", "the file ends inside the item's text (error code #13)", 1, false},
      {"cut after an end tag",
       [](std::string& x) {
         // Keeps the end tag and one byte more, its newline. The offset is then the file's size,
         // one past the last byte, which reads as column 1 of the next line. The item still open
         // is the parent.
         x.resize(Find(x, "</Probe_Sampling>") + std::string("</Probe_Sampling>\n").size());
         return x.size();
       },
       kTankMass, "the file ends before the item's end tag (error code #13)", 1, false},
  };
  for (const Spoilt& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("load-errors");
    std::string bytes = ReadFile(kExample);
    ASSERT_FALSE(bytes.empty());
    const size_t offset = c.spoil(bytes);
    WriteFile(dir.File("p.xml"), bytes);
    const std::string where = "p.xml: " + LineAndColumn(bytes, offset) + ", in item " + c.item + ": " + c.cause;
    // A warning is the whole of the error output, newline included. An error is compared as a
    // beginning, so it carries no newline.
    const std::string expected = c.warning ? "Rurirud-project prune: warning: " + where + "\n"
                                           : "Rurirud-project prune: error: cannot load " + where;
    const RunResult run =
        RunProgram({BinPath("Rurirud-project"), "prune", "--level=D", "--output=out.xml", "p.xml"}, dir.path());
    EXPECT_EQ(c.status, run.status) << run.err;
    if (c.warning) {
      EXPECT_EQ(expected, run.err);
    } else {
      // rfind with position 0 can match at the start only, so this tests a prefix and lets more
      // text follow.
      EXPECT_EQ(0u, run.err.rfind(expected, 0)) << run.err;
      EXPECT_EQ(std::string::npos, run.err.find("warning")) << run.err;
    }
    // Holds for both outcomes: prune writes to out.xml and must leave its input byte for byte as
    // it was.
    EXPECT_EQ(bytes, ReadFile(dir.File("p.xml")));

    // The batch build says the same after its warning, and builds only what loads.
    const RunResult batch = RunProgram({BinPath("Rurirud"), "-l=0", "-o", "--batch", "p.xml"}, dir.path());
    if (c.warning) {
      EXPECT_EQ(0, batch.status) << batch.err;
      EXPECT_EQ("Warning: " + where + "\nSuccess!\n", batch.err);
    } else {
      EXPECT_EQ(1, batch.status) << batch.err;
      EXPECT_EQ(0u, batch.err.rfind("Warning: \"p.xml\" is not an option and not a dataset file that could be "
                                    "loaded; ignored.\n  cannot load " +
                                        where,
                                    0))
          << batch.err;
      // With its one dataset ignored, the batch build has nothing to work on and ends with this
      // message.
      EXPECT_EQ(LastLine(batch.err), "Rurirud database not specified or not found.");
    }
  }
}

// The warning comes from every command that loads the dataset, once per load.
TEST(LoadErrorsProgram, EveryCommandWarnsOfAMismatchedEndTag) {
  TempDir dir("load-warnings");
  std::string bytes = ReadFile(kExample);
  const size_t at = Find(bytes, "</Probe_Sampling>");
  bytes.replace(at, std::string("</Probe_Sampling>").size(), "</Probe_Samplin>");
  WriteFile(dir.File("p.xml"), bytes);
  const std::string warning = "warning: p.xml: " + LineAndColumn(bytes, at) + ", in item " + kTankMass +
                              " > \"Probe Sampling\": the end tag </Probe_Samplin> does not match the start tag "
                              "<Probe_Sampling>\n";
  const std::string project = BinPath("Rurirud-project");
  struct Case {
    std::vector<std::string> argv;
    // Counts loads of the misspelt file, not arguments: "changes" against the intact example warns
    // once, and against itself twice.
    size_t warnings;
  };
  const std::vector<Case> cases{
      {{project, "status", "--level=B", "p.xml"}, 1},
      {{project, "changes", "p.xml", kExample}, 1},
      {{project, "changes", "p.xml", "p.xml"}, 2},
      {{project, "publish", "--html", "--output=site", "p.xml"}, 1},
      {{BinPath("Rurirud"), "-l=0", "-o", "--batch", "p.xml"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argv[1] + " " + c.argv.back());
    const RunResult run = RunProgram(c.argv, dir.path());
    // Statuses other than 2 pass, since the subject here is the warning and not each command's
    // result.
    EXPECT_NE(2, run.status) << run.err;
    size_t found = 0;
    // Rurirud's warnings begin with "Warning: ", Rurirud-project's with its name and "warning: ".
    const std::string wanted = c.argv[0] == project ? warning : "Warning: " + warning.substr(std::strlen("warning: "));
    // Searching for a substring skips the program and command name before "warning: ". The wanted
    // text ends in a newline, so whole messages are counted.
    for (size_t pos = run.err.find(wanted); pos != std::string::npos; pos = run.err.find(wanted, pos + 1)) ++found;
    EXPECT_EQ(c.warnings, found) << run.err;
  }
}

}  // namespace
}  // namespace rurirud::testing
