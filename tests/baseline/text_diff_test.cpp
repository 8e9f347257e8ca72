// Line and word differences of item texts, as a table of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "baseline/text_diff.h"

namespace rurirud::testing {
namespace {

// One line per DiffLine: "  same", "- removed", "+ added", "~ with [-x-]{+y+}".
std::string Render(const std::vector<DiffLine>& lines) {
  std::string out;
  for (const DiffLine& line : lines) {
    switch (line.kind) {
      case DiffLine::Same:
        out += "  " + line.new_text;
        break;
      case DiffLine::Removed:
        out += "- " + line.old_text;
        break;
      case DiffLine::Added:
        out += "+ " + line.new_text;
        break;
      // A changed line is the one kind put together from word pieces. Old and new words stand in
      // one line in the order of the pieces, so the expected text also fixes where each change
      // falls.
      case DiffLine::Changed:
        out += "~ ";
        for (const WordPiece& piece : line.words) {
          if (piece.kind == WordPiece::Same) out += piece.text;
          if (piece.kind == WordPiece::Removed) out += "[-" + piece.text + "-]";
          if (piece.kind == WordPiece::Added) out += "{+" + piece.text + "+}";
        }
        break;
    }
    out += '\n';
  }
  return out;
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores.
struct DiffCase {
  const char* name;
  const char* old_text;
  const char* new_text;
  const char* expected;
};

// An empty text has no lines, not one empty line, so EmptyToText shows a single addition. A
// removed and an added line are paired only if they are alike enough: RewrittenLineWhole stays as
// two whole lines. A run of blanks is a piece of its own, as SpacesKept shows.
const DiffCase kCases[] = {
    {"Equal", "a\nb", "a\nb", "  a\n  b\n"},
    {"EmptyToText", "", "one line", "+ one line\n"},
    {"TextToEmpty", "one line", "", "- one line\n"},
    {"InsertedLine", "a\nc", "a\nb\nc", "  a\n+ b\n  c\n"},
    {"RemovedLine", "a\nb\nc", "a\nc", "  a\n- b\n  c\n"},
    {"OneWord", "shall stop within 10 ms", "shall stop within 20 ms", "~ shall stop within [-10-]{+20+} ms\n"},
    {"WordsAddedAtEnd", "the pump starts", "the pump starts at once", "~ the pump starts{+ at once+}\n"},
    {"RewrittenLineWhole", "the pump starts at power up", "a valve closes on command",
     "- the pump starts at power up\n+ a valve closes on command\n"},
    {"TwoChangedLinesPaired", "x = 1\ny = 2\nkeep", "x = 3\ny = 4\nkeep",
     "~ x = [-1-]{+3+}\n~ y = [-2-]{+4+}\n  keep\n"},
    {"MoreAddedThanRemoved", "alpha beta gamma", "alpha beta delta\nnew line",
     "~ alpha beta [-gamma-]{+delta+}\n+ new line\n"},
    {"SpacesKept", "a  b", "a b", "~ a[-  -]{+ +}b\n"},
};

// GoogleTest finds this by the type's namespace and prints the case's name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }

class TextDiffCase : public ::testing::TestWithParam<DiffCase> {};

TEST_P(TextDiffCase, GivesTheLines) {
  const DiffCase& c = GetParam();
  EXPECT_EQ(c.expected, Render(DiffText(c.old_text, c.new_text)));
}

INSTANTIATE_TEST_SUITE_P(Texts, TextDiffCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DiffCase>& info) { return std::string(info.param.name); });

TEST(TextDiff, LongTextsRewrittenThroughoutStayBounded) {
  std::string a;
  std::string b;
  // The two texts have no line in common, so there is no equal line to align them by.
  for (int i = 0; i < 5000; ++i) {
    a += "old line " + std::to_string(i) + "\n";
    b += "new text " + std::to_string(i * 7) + "\n";
  }
  const std::vector<DiffLine> lines = DiffText(a, b);
  size_t removed = 0;
  size_t added = 0;
  for (const DiffLine& line : lines) {
    // A changed line stands for one old and one new line, so it counts on both sides. The totals
    // come to 5000 however the lines are paired, and show that none is lost or repeated.
    removed += line.kind == DiffLine::Removed || line.kind == DiffLine::Changed;
    added += line.kind == DiffLine::Added || line.kind == DiffLine::Changed;
  }
  EXPECT_EQ(5000u, removed);
  EXPECT_EQ(5000u, added);
}

}  // namespace
}  // namespace rurirud::testing
