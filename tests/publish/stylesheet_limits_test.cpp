// A transformation reads only our stylesheets' folder and the DocBook XSL
// tree, and writes nothing: even a document that still carries an include,
// or a stylesheet that asks for a file or writes one, leaks nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "publish/dom.h"
#include "publish/publisher.h"
#include "publish/stylesheet.h"
#include "tests/support/test_files.h"

namespace rurirud {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr char kSecret[] = "SECRET-BESIDE-THE-STYLESHEET";

publish::XmlDocument Parse(const std::string& text) {
  std::string error;
  publish::XmlDocument doc = publish::ReadDocbookText(text, "test.xml", error);
  EXPECT_TRUE(doc) << error;
  return doc;
}

TEST(StylesheetLimits, TheDocbookIncludeOfAFileOutsideIsRefused) {
  TempDir work("stylesheet-include");
  WriteFile(work.File("secret.xml"), std::string("<p>") + kSecret + "</p>");
  std::string error;
  auto style = publish::CompiledStylesheet::Load(testing::BinPath("publish/html.xsl"), publish::kDocbookHtmlUri, error);
  ASSERT_TRUE(style) << error;
  publish::XmlDocument doc =
      Parse("<article><para>a</para><?dbhtml-include href=\"" + work.File("secret.xml") + "\"?></article>");
  const std::string output = work.File("page.html");
  style->Render(doc.get(), {}, output, error);
  EXPECT_EQ(ReadFile(output).find(kSecret), std::string::npos);
}

// A stylesheet of our folder that reads a file beside it and one outside, or writes one outside.
std::string GreedyStylesheet(const std::string& body) {
  return "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"\n"
         "    xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">\n"
         "  <xsl:param name=\"outside\"/>\n"
         "  <xsl:template match=\"/\"><out>" +
         body + "</out></xsl:template>\n</xsl:stylesheet>\n";
}

struct Greedy {
  TempDir work{"stylesheet-greedy"};
  std::string output = work.File("out.xml");
  bool rendered = false;
  std::string error;

  explicit Greedy(const std::string& body) {
    std::filesystem::create_directories(work.File("style"));
    std::filesystem::create_directories(work.File("outside"));
    WriteFile(work.File("style/greedy.xsl"), GreedyStylesheet(body));
    WriteFile(work.File("style/beside.xml"), "<b>BESIDE</b>");
    WriteFile(work.File("outside/secret.xml"), std::string("<s>") + kSecret + "</s>");
    auto style = publish::CompiledStylesheet::Load(work.File("style/greedy.xsl"), publish::kDocbookHtmlUri, error);
    EXPECT_TRUE(style) << error;
    if (!style) return;
    publish::XmlDocument doc = Parse("<article/>");
    rendered = style->Render(doc.get(), {{"outside", work.File("outside")}}, output, error);
  }
};

TEST(StylesheetLimits, AStylesheetReadsBesideItself) {
  Greedy greedy("<beside><xsl:value-of select=\"document('beside.xml')\"/></beside>");
  ASSERT_TRUE(greedy.rendered) << greedy.error;
  EXPECT_NE(ReadFile(greedy.output).find("BESIDE"), std::string::npos);
}

// A read that is refused fails the page, naming what it asked for.
TEST(StylesheetLimits, AStylesheetReadsNothingOutsideNorFromTheNetwork) {
  for (const std::string& asked :
       {std::string("concat($outside, '/secret.xml')"), std::string("concat('file://', $outside, '/secret.xml')"),
        std::string("'http://127.0.0.1:9/x.xml'")}) {
    Greedy greedy("<far><xsl:value-of select=\"document(" + asked + ")\"/></far>");
    EXPECT_FALSE(greedy.rendered) << asked;
    EXPECT_NE(greedy.error.find("denied"), std::string::npos) << asked << ": " << greedy.error;
    EXPECT_EQ(ReadFile(greedy.output).find(kSecret), std::string::npos) << asked;
  }
}

TEST(StylesheetLimits, AStylesheetWritesNothing) {
  Greedy greedy("<exsl:document href=\"{$outside}/written.xml\"><w>written</w></exsl:document>");
  EXPECT_EQ(testing::NamesIn(greedy.work.File("outside")), std::set<std::string>{"secret.xml"});
}

}  // namespace
}  // namespace rurirud
