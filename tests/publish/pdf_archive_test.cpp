// The PDF files as an archive and a reviewer take them: every font embedded
// and subset, PDF/A declared in the XMP with the document's identifier and
// the dataset's baseline, matrices in landscape with their table header on
// page 1 and repeated, and the signs of a trace line on its baseline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/publish/publish_case.h"
#include "tests/support/test_files.h"

namespace rurirud {
namespace {

using testing::PublishCase;
using testing::RunProgram;
using testing::RunResult;
using testing::TempDir;

struct Word {
  double y_min = 0, y_max = 0;
  std::string text;
  double x_min = 0;
};
using Line = std::vector<Word>;

// The words of each page as pdftotext -bbox places them, grouped into lines by their top.
std::vector<std::vector<Line>> PageLines(const std::string& pdf) {
  const RunResult run = RunProgram({"/usr/bin/pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::vector<Word>> page_words;
  static const std::regex word(R"re(<word xMin="([^"]*)" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">([^<]*)</word>)re");
  std::istringstream in(run.out);
  for (std::string text; std::getline(in, text);) {
    if (text.find("<page ") != std::string::npos) page_words.emplace_back();
    std::smatch m;
    if (page_words.empty() || !std::regex_search(text, m, word)) continue;
    page_words.back().push_back(Word{std::stod(m[2]), std::stod(m[3]), m[4], std::stod(m[1])});
  }
  // pdftotext lists the words of a table cell by cell: a line is the words at one height, left to right.
  std::vector<std::vector<Line>> pages;
  for (std::vector<Word>& words : page_words) {
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.y_min < b.y_min; });
    std::vector<Line>& lines = pages.emplace_back();
    for (const Word& w : words) {
      if (lines.empty() || w.y_min - lines.back().front().y_min > 2.0) lines.emplace_back();
      lines.back().push_back(w);
    }
    for (Line& line : lines) {
      std::stable_sort(line.begin(), line.end(), [](const Word& a, const Word& b) { return a.x_min < b.x_min; });
    }
  }
  return pages;
}

std::string Joined(const Line& line) {
  std::string text;
  for (const Word& w : line) text += (text.empty() ? "" : " ") + w.text;
  return text;
}

Line WordsLine(const std::vector<std::string>& words) {
  Line line;
  for (const std::string& word : words) line.push_back(Word{0, 0, word, 0});
  return line;
}

// Whether `shown`, a word of the PDF, is `word` of the FO, or its start
// broken at one of the soft hyphens the stylesheet put into it.
bool Shows(const std::string& shown, const std::string& word) {
  const std::string whole = std::regex_replace(word, std::regex("\xC2\xAD"), "");
  if (shown == whole) return true;
  for (const std::string hyphen : {"-", "\xE2\x80\x90", "\xC2\xAD"}) {
    if (shown.size() > hyphen.size() + 2 && shown.compare(shown.size() - hyphen.size(), hyphen.size(), hyphen) == 0) {
      const std::string start = shown.substr(0, shown.size() - hyphen.size());
      return word.find("\xC2\xAD") != std::string::npos && whole.compare(0, start.size(), start) == 0;
    }
  }
  return false;
}

// Whether some line of `page` holds `words` as separate words, in order.
bool HasRow(const std::vector<Line>& page, const std::vector<std::string>& words) {
  for (const Line& line : page) {
    size_t next = 0;
    for (const Word& w : line) {
      if (next < words.size() && Shows(w.text, words[next])) ++next;
    }
    if (next == words.size()) return true;
  }
  return false;
}

struct FoTable {
  std::vector<std::string> first_row;  // the first word of each cell of its header row, else of its first row
  bool has_header = false;
  std::vector<std::string> last_start;  // the words of the first block of its last row
};

// `markup` without its tags, each tag a space.
std::string TextOf(const std::string& markup) {
  std::string text;
  bool in_tag = false;
  for (char c : markup) {
    if (c == '<' || c == '>') {
      in_tag = c == '<';
      text += ' ';
    } else if (!in_tag) {
      text += c;
    }
  }
  return text;
}

std::vector<std::string> Words(const std::string& markup) {
  std::vector<std::string> words;
  // A no-break space (an empty cell's content) is no word either.
  std::istringstream in(std::regex_replace(TextOf(markup), std::regex("\xC2\xA0"), " "));
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The first word of each cell of a row: the words the top line of the row shows.
std::vector<std::string> CellStarts(const std::string& row) {
  std::vector<std::string> starts;
  for (size_t at = row.find("<fo:table-cell"); at != std::string::npos;) {
    const size_t next = row.find("<fo:table-cell", at + 1);
    const std::vector<std::string> words = Words(row.substr(at, next == std::string::npos ? next : next - at));
    if (!words.empty()) starts.push_back(words.front());
    at = next;
  }
  return starts;
}

// The tables of an FO file's flow (not those of its running header and
// footer) that have words in their first row: those words, whether that row
// is a header FOP repeats, and the words that begin their last row. (No
// table of these files holds another.)
std::vector<FoTable> FoTables(const std::string& fo) {
  std::vector<FoTable> tables;
  const size_t flow = fo.find("<fo:flow");
  for (size_t at = fo.find("<fo:table ", flow); at != std::string::npos && flow != std::string::npos;
       at = fo.find("<fo:table ", at + 1)) {
    const size_t body = fo.find("<fo:table-body", at);
    const size_t body_end = fo.find("</fo:table-body>", at);
    if (body == std::string::npos || body_end == std::string::npos) break;
    FoTable table;
    const size_t header = fo.find("<fo:table-header", at);
    table.has_header = header < body;
    const size_t first = table.has_header ? header : fo.find("<fo:table-row", body);
    const size_t first_end = fo.find(table.has_header ? "</fo:table-header>" : "</fo:table-row>", first);
    const size_t last = fo.rfind("<fo:table-row", body_end);
    const size_t last_block_end = fo.find("</fo:block>", last);
    if (first_end == std::string::npos || last < body || last_block_end == std::string::npos) break;
    table.first_row = CellStarts(fo.substr(first, first_end - first));
    table.last_start = Words(fo.substr(last, last_block_end - last));
    if (!table.first_row.empty()) tables.push_back(table);
  }
  return tables;
}

// The fonts pdffonts lists, each with its "emb" and "sub" columns.
std::vector<std::vector<std::string>> Fonts(const std::string& pdf) {
  const RunResult run = RunProgram({"/usr/bin/pdffonts", pdf});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::vector<std::string>> fonts;
  std::istringstream in(run.out);
  std::string text;
  std::getline(in, text);  // the column names
  std::getline(in, text);  // the rule
  while (std::getline(in, text)) {
    std::istringstream fields(text);
    std::vector<std::string> row;
    for (std::string field; fields >> field;) row.push_back(field);
    // name type... encoding emb sub uni object generation: emb and sub are fifth and fourth from the end.
    if (row.size() >= 7) fonts.push_back({row[0], row[row.size() - 5], row[row.size() - 4]});
  }
  return fonts;
}

std::string XmpValue(const std::string& xmp, const std::string& element) {
  std::smatch m;
  return std::regex_search(xmp, m, std::regex("<" + element + ">([^<]*)</" + element + ">")) ? m[1].str() : "";
}

class ArchivedPdf : public ::testing::TestWithParam<PublishCase> {};

TEST_P(ArchivedPdf, EmbedsEveryFontDeclaresPdfAAndPrintsMatricesLandscape) {
  const PublishCase& c = GetParam();
  TempDir work("pdf-archive");
  const std::string output = work.File("out");
  const RunResult r = testing::Publish(c, output, {"--pdf", "--keep-work"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  size_t files = 0, matrices = 0, continued = 0;
  for (const auto& entry : std::filesystem::directory_iterator(output + "/pdf")) {
    const std::string path = entry.path().string();
    const std::string stem = entry.path().stem().string();
    SCOPED_TRACE(stem);
    ++files;
    const auto fonts = Fonts(path);
    EXPECT_FALSE(fonts.empty());
    for (const auto& font : fonts) {
      EXPECT_EQ(font[1], "yes") << font[0] << " is not embedded";
      EXPECT_EQ(font[2], "yes") << font[0] << " is not a subset";
    }
    const RunResult meta = RunProgram({"/usr/bin/pdfinfo", "-meta", path});
    ASSERT_EQ(meta.status, 0) << meta.err;
    EXPECT_EQ(XmpValue(meta.out, "pdfaid:part"), "2");
    EXPECT_EQ(XmpValue(meta.out, "pdfaid:conformance"), "B");
    EXPECT_FALSE(XmpValue(meta.out, "dc:title").empty());
    EXPECT_FALSE(XmpValue(meta.out, "dc:identifier").empty());
    EXPECT_EQ(XmpValue(meta.out, "dc:source"), std::filesystem::path(c.dataset).filename().string());
    EXPECT_TRUE(
        std::regex_match(XmpValue(meta.out, "xmpMM:VersionID"), std::regex("CRC-32 [0-9a-f]{8} of [0-9]+ bytes")))
        << XmpValue(meta.out, "xmpMM:VersionID");

    const bool matrix = stem == "trace" || stem.rfind("compliance-", 0) == 0;
    const RunResult info = RunProgram({"/usr/bin/pdfinfo", "-f", "1", "-l", "1", path});
    std::smatch size;
    ASSERT_TRUE(std::regex_search(info.out, size, std::regex("Page +1 size: +([0-9.]+) x ([0-9.]+)")));
    EXPECT_EQ(std::stod(size[1]) > std::stod(size[2]), matrix) << size[0];
    if (!matrix) continue;
    ++matrices;
    // The first table starts on page 1; a table with a header row that runs
    // onto another page shows its header there again.
    const std::vector<FoTable> tables = FoTables(testing::ReadFile(output + "/.work/" + stem + ".fo"));
    ASSERT_FALSE(tables.empty());
    const auto pages = PageLines(path);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(HasRow(pages[0], tables[0].first_row))
        << "page 1 lacks the first row of the first table: " << Joined(WordsLine(tables[0].first_row));
    size_t page = 0;
    for (const FoTable& table : tables) {
      while (page < pages.size() && !HasRow(pages[page], table.first_row)) ++page;
      ASSERT_LT(page, pages.size()) << "no page shows the table beginning " << Joined(WordsLine(table.first_row));
      size_t end = page;
      while (end < pages.size() && !HasRow(pages[end], table.last_start)) ++end;
      ASSERT_LT(end, pages.size()) << "no page shows the last row " << Joined(WordsLine(table.last_start));
      if (table.has_header && end > page) {
        ++continued;
        EXPECT_TRUE(HasRow(pages[end], table.first_row))
            << "page " << end + 1 << " continues a table without its header";
      }
      page = end;
    }
  }
  EXPECT_GT(files, 3u);
  EXPECT_EQ(matrices, 2u) << "the compliance matrix and the trace matrices";
  EXPECT_GT(continued, 0u) << "no table runs onto a second page";
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ArchivedPdf,
    ::testing::Values(
        PublishCase{"FuelQuantity", "examples/fuel-quantity/fuel-quantity.xml", {"--level=B"}},
        PublishCase{"PumpController", "examples/pump-controller/pump-controller.xml", {"--DO-254", "--level=B"}, true},
        PublishCase{"BrakeTemperature", "examples/brake-temperature/brake-temperature.xml", {"--level=C"}}),
    [](const ::testing::TestParamInfo<PublishCase>& info) { return info.param.name; });

// A trace line's arrow, and signs and letters beyond ASCII in a text, sit on
// the line's baseline at the line's size: each word of the line has the
// vertical extent of the others, as one font gives them. The title page
// shows number, revision, date, author and approver, whatever quotes the version holds.
TEST(ArchivedPdfGlyphs, ArrowsAndSignsSitOnTheBaseline) {
  TempDir work("pdf-glyphs");
  const std::string source = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity";
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    std::filesystem::copy_file(entry.path(), work.File(entry.path().filename().string()));
  }
  const std::string dataset = work.File("fuel-quantity.xml");
  std::string text = testing::ReadFile(dataset);
  // The text of a test case (in the SVCP) begins with signs and letters beyond ASCII.
  const size_t test_case = text.find("<TC-002_");
  ASSERT_NE(test_case, std::string::npos);
  const std::string signs = "Error within &#177;1.5 % at 20 &#176;C in 5 &#181;s for &#198;r&#248; Stra&#223;e. ";
  text.insert(text.find('>', test_case) + 1, signs);
  // A version with both kinds of quote reaches the title page as written.
  const std::string version = ">Issue B, document FQ200-";
  ASSERT_NE(text.find(version), std::string::npos);
  text.replace(text.find(version), version.size(), ">Issue &#34;B&#34; (Bob&#39;s), document FQ200-");
  const std::string author = "<Author ";
  ASSERT_NE(text.find(author), std::string::npos);
  text.insert(text.find(author), "<Approved_By>B. Checker</Approved_By>\n  ");
  testing::WriteFile(dataset, text);
  const RunResult r =
      RunProgram({testing::BinPath("Rurirud-project"), "publish", "--pdf", "--output=" + work.File("out"), dataset},
                 work.path(), "", true, 900);
  ASSERT_EQ(r.status, 0) << r.err;

  size_t arrow_lines = 0, sign_lines = 0;
  for (const std::vector<Line>& page : PageLines(work.File("out/pdf/SVCP.pdf"))) {
    for (const Line& line : page) {
      const std::string joined = Joined(line);
      const bool arrow = joined.find("\xE2\x86\x92") != std::string::npos;  // U+2192
      const bool sign = joined.find("\xC2\xB1") != std::string::npos || joined.find("\xC2\xB5") != std::string::npos ||
                        joined.find("\xC3\x86") != std::string::npos;
      if (!arrow && !sign) continue;
      arrow_lines += arrow;
      sign_lines += sign;
      for (const Word& w : line) {
        EXPECT_NEAR(w.y_min, line.front().y_min, 0.3) << w.text << " in \"" << joined << "\"";
        EXPECT_NEAR(w.y_max, line.front().y_max, 0.3) << w.text << " in \"" << joined << "\"";
      }
    }
  }
  EXPECT_GT(arrow_lines, 10u);
  EXPECT_GE(sign_lines, 1u);
  const RunResult plain_text = RunProgram({"/usr/bin/pdftotext", "-enc", "UTF-8", work.File("out/pdf/SVCP.pdf"), "-"});
  const std::string flat = std::regex_replace(plain_text.out, std::regex("\\s+"), " ");
  EXPECT_NE(flat.find("\xC2\xB1"
                      "1.5 % at 20 \xC2\xB0"
                      "C in 5 \xC2\xB5s for \xC3\x86r\xC3\xB8 Stra\xC3\x9F"
                      "e"),
            std::string::npos)
      << "the signs and letters are extracted as written";
  EXPECT_NE(flat.find("Document number FQ200-SVCP-001 Revision Issue \"B\" (Bob's) Date 30 November 2026 Prepared by "
                      "Fuel Systems Software Team Approved by B. Checker"),
            std::string::npos)
      << flat.substr(0, 600);
}

}  // namespace
}  // namespace rurirud
