// The HTML 4.01 entity table, and that every name it lets through is one
// the output's DTD defines: all 252 characters in one document of each
// format must validate.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "docgen/build_documents.h"
#include "docgen/entity_table.h"
#include "tests/docgen/docgen_test_util.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

// Encodes a code in one to three bytes, so it must stay below 0x10000. For example 233 (0xE9)
// gives C3 A9, and 8364 (0x20AC) gives E2 82 AC.
std::string Utf8(uint32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

TEST(EntityTable, HoldsTheHtml401NamesInNameOrder) {
  EXPECT_STREQ("AElig", kHtmlEntities.front().name);
  EXPECT_STREQ("zwnj", kHtmlEntities.back().name);
  // The order is strcmp's byte order, in which capitals come before small letters; hence AElig is
  // first and zwnj last.
  EXPECT_TRUE(std::is_sorted(kHtmlEntities.begin(), kHtmlEntities.end(),
                             [](const HtmlEntity& a, const HtmlEntity& b) { return std::strcmp(a.name, b.name) < 0; }));
  const std::pair<const char*, uint32_t> known[] = {{"eacute", 233}, {"mdash", 8212}, {"rarr", 8594}, {"euro", 8364},
                                                    {"nbsp", 160},   {"yuml", 255},   {"Alpha", 913}, {"zwj", 8205}};
  for (const auto& [name, code] : known) {
    const HtmlEntity* e = FindHtmlEntity(code);
    ASSERT_NE(nullptr, e) << name;
    EXPECT_STREQ(name, e->name);
  }
  // A character without an HTML name must give null, not the nearest entry.
  EXPECT_EQ(nullptr, FindHtmlEntity(256));
  // DocBook 3.1 SGML has no euro; the XML ISO sets bind lang elsewhere.
  EXPECT_EQ(0, FindHtmlEntity(8364)->formats & kEntitySgml31);
  EXPECT_EQ(0, FindHtmlEntity(9001)->formats & kEntityXml45);
  EXPECT_NE(0, FindHtmlEntity(9001)->formats & kEntitySgml31);
}

TEST(EntityTable, EveryCharacterGivesAValidDocumentInEveryFormat) {
  std::string text;
  for (const HtmlEntity& e : kHtmlEntities) {
    // Codes below 128 are the markup characters such as < and &, which would be read as markup in
    // the item's text. The space keeps the characters apart.
    if (e.code >= 128) text += Utf8(e.code) + " ";
  }
  // The empty version selects SGML, since SettingsFor then leaves the XML settings alone.
  for (const char* version : {"", "4.1.2", "4.2", "4.3", "4.4", "4.5"}) {
    TempDir dir("entities");
    ProjectDataset dataset;
    AddChild(dataset.root.item, "All characters", "TBD", {0}, text);
    AppSettings settings = SettingsFor(version);
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(0, WriteDocumentSet(dataset.root.item, dir.path() + "/", settings));
    ::testing::internal::GetCapturedStdout();
    const std::string file = dir.File(*version ? "PSAC.xml" : "PSAC.sgml");
    EXPECT_EQ("", ValidateDocbookFile(file)) << (*version ? version : "SGML");
    const std::string written = ReadFile(file);
    // Both ways of writing a character are checked: the euro has to appear by number in every
    // format, while eacute keeps its name.
    EXPECT_NE(std::string::npos, written.find("&#8364;")) << version;
    EXPECT_NE(std::string::npos, written.find("&eacute;")) << version;
  }
}

}  // namespace
}  // namespace rurirud::testing
