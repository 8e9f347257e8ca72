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
};
using Line = std::vector<Word>;

// The words of each page as pdftotext -bbox places them, grouped into lines by their top.
std::vector<std::vector<Line>> PageLines(const std::string& pdf) {
  const RunResult run = RunProgram({"/usr/bin/pdftotext", "-bbox", "-enc", "UTF-8", pdf, "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  std::vector<std::vector<Line>> pages;
  static const std::regex word(R"re(<word xMin="[^"]*" yMin="([^"]*)" xMax="[^"]*" yMax="([^"]*)">([^<]*)</word>)re");
  std::istringstream in(run.out);
  for (std::string text; std::getline(in, text);) {
    if (text.find("<page ") != std::string::npos) pages.emplace_back();
    std::smatch m;
    if (pages.empty() || !std::regex_search(text, m, word)) continue;
    const Word w{std::stod(m[1]), std::stod(m[2]), m[3]};
    std::vector<Line>& lines = pages.back();
    if (lines.empty() || std::fabs(lines.back().front().y_min - w.y_min) > 2.0) lines.emplace_back();
    lines.back().push_back(w);
  }
  return pages;
}

std::string Joined(const Line& line) {
  std::string text;
  for (const Word& w : line) text += (text.empty() ? "" : " ") + w.text;
  return text;
}

// Whether some line of `page` holds `words` as separate words, in order.
bool HasRow(const std::vector<Line>& page, const std::vector<std::string>& words) {
  for (const Line& line : page) {
    size_t next = 0;
    for (const Word& w : line) {
      if (next < words.size() && w.text == words[next]) ++next;
    }
    if (next == words.size()) return true;
  }
  return false;
}

struct FoTable {
  std::vector<std::string> header_words;
  size_t rows = 0;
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

// The tables of an FO file: the words of their header row and how many body rows they have.
std::vector<FoTable> FoTables(const std::string& fo) {
  std::vector<FoTable> tables;
  for (size_t at = fo.find("<fo:table-header"); at != std::string::npos; at = fo.find("<fo:table-header", at + 1)) {
    const size_t header_end = fo.find("</fo:table-header>", at);
    const size_t body_end = fo.find("</fo:table-body>", at);
    if (header_end == std::string::npos || body_end == std::string::npos) break;
    FoTable table;
    std::istringstream words(TextOf(fo.substr(at, header_end - at)));
    for (std::string word; words >> word;) table.header_words.push_back(word);
    for (size_t row = fo.find("<fo:table-row", header_end); row < body_end; row = fo.find("<fo:table-row", row + 1)) {
      ++table.rows;
    }
    tables.push_back(table);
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
  size_t files = 0, matrices = 0;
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
    EXPECT_TRUE(std::regex_match(XmpValue(meta.out, "xmpMM:VersionID"), std::regex("CRC-32 0x[0-9A-F]{8}")));

    const bool matrix = stem == "trace" || stem.rfind("compliance-", 0) == 0;
    const RunResult info = RunProgram({"/usr/bin/pdfinfo", "-f", "1", "-l", "1", path});
    std::smatch size;
    ASSERT_TRUE(std::regex_search(info.out, size, std::regex("Page +1 size: +([0-9.]+) x ([0-9.]+)")));
    EXPECT_EQ(std::stod(size[1]) > std::stod(size[2]), matrix) << size[0];
    if (!matrix) continue;
    ++matrices;
    // The first table's header on page 1; the longest table's header on every page it runs over.
    const std::vector<FoTable> tables = FoTables(testing::ReadFile(output + "/.work/" + stem + ".fo"));
    ASSERT_FALSE(tables.empty());
    const auto pages = PageLines(path);
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(HasRow(pages[0], tables[0].header_words)) << "page 1 lacks the header of the first table";
    const FoTable& longest = *std::max_element(tables.begin(), tables.end(),
                                               [](const FoTable& a, const FoTable& b) { return a.rows < b.rows; });
    const auto with_header = std::count_if(
        pages.begin(), pages.end(), [&](const std::vector<Line>& page) { return HasRow(page, longest.header_words); });
    if (longest.rows > 40) {
      EXPECT_GT(with_header, 1) << "the header of a table of " << longest.rows << " rows";
    }
  }
  EXPECT_GT(files, 3u);
  EXPECT_EQ(matrices, 2u) << "the compliance matrix and the trace matrices";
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
// shows number, revision and date, whatever quotes the version holds.
TEST(ArchivedPdfGlyphs, ArrowsAndSignsSitOnTheBaseline) {
  TempDir work("pdf-glyphs");
  const std::string source = std::string(RURIRUD_SOURCE_DIR) + "/examples/fuel-quantity";
  for (const auto& entry : std::filesystem::directory_iterator(source)) {
    std::filesystem::copy_file(entry.path(), work.File(entry.path().filename().string()));
  }
  const std::string dataset = work.File("fuel-quantity.xml");
  std::string text = testing::ReadFile(dataset);
  const std::string plain = "error within 1.5 percent at every attitude";
  const std::string signs = "error within &#177;1.5 % at 20 &#176;C in 5 &#181;s for &#198;r&#248; Stra&#223;e";
  ASSERT_NE(text.find(plain), std::string::npos);
  text.replace(text.find(plain), plain.size(), signs);
  // A version with both kinds of quote reaches the title page as written.
  const std::string version = ">Issue B, document FQ200-";
  ASSERT_NE(text.find(version), std::string::npos);
  text.replace(text.find(version), version.size(), ">Issue &#34;B&#34; (Bob&#39;s), document FQ200-");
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
  EXPECT_NE(flat.find("Document number FQ200-SVCP-001 Revision Issue \"B\" (Bob's) Date 30 November 2026"),
            std::string::npos)
      << flat.substr(0, 600);
}

}  // namespace
}  // namespace rurirud
