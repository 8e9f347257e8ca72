// The validators themselves: a known-good and a known-bad document of each
// kind, so a broken validator set-up cannot make every other test pass.
#include <gtest/gtest.h>

#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

const char kGoodSgml[] =
    "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook V3.1//EN\">\n<article>\n <artheader>\n"
    "  <title>T &eacute;</title>\n  <titleabbrev>X</titleabbrev>\n </artheader>\n\n"
    " <section>\n  <title>A</title>\n  <para>x</para>\n </section>\n\n</article>\n";

std::string XmlDocument(const std::string& public_version, const std::string& system_version, const std::string& body) {
  return "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V" + public_version +
         "//EN\" \"http://www.oasis-open.org/docbook/xml/" + system_version +
         "/docbookx.dtd\">\n<article>\n"
         " <articleinfo>\n  <title>T &eacute;</title>\n  <titleabbrev>X</titleabbrev>\n </articleinfo>\n\n" +
         body + "\n</article>\n";
}

TEST(DocbookValidation, AcceptsValidAndRejectsInvalidSgml) {
  TempDir dir("validate");
  WriteFile(dir.File("good.sgml"), kGoodSgml);
  EXPECT_EQ("", ValidateDocbookFile(dir.File("good.sgml")));
  std::string bad = kGoodSgml;
  bad.replace(bad.find("<para>x</para>"), 14, "<para>&euro;</para>");
  WriteFile(dir.File("bad.sgml"), bad);
  EXPECT_NE("", ValidateDocbookFile(dir.File("bad.sgml")));
}

// Every version by the published address of its DTD, through the system's
// catalog alone; an entity of the HTML sets (rarr) must be defined for both
// the validator and the stylesheet.
TEST(DocbookValidation, ResolvesEachXmlVersionThroughTheSystemCatalog) {
  TempDir dir("validate");
  for (const char* version : {"4.1.2", "4.2", "4.3", "4.4", "4.5"}) {
    std::string good = dir.File(std::string("good-") + version + ".xml");
    WriteFile(good,
              XmlDocument(version, version, " <section>\n  <title>A &rarr; B</title>\n  <para>x</para>\n </section>"));
    EXPECT_EQ("", ValidateDocbookFile(good)) << version;
    EXPECT_EQ("", RenderDocbookHtml(good, good + ".html")) << version;
    EXPECT_NE(ReadFile(good + ".html").find("A &#8594; B"), std::string::npos) << version;
    std::string bad = dir.File(std::string("bad-") + version + ".xml");
    WriteFile(bad, XmlDocument(version, version, " <section>\n  <title>A</title>\n </section>"));
    EXPECT_NE("", ValidateDocbookFile(bad)) << version;
  }
}

// A system identifier under which no DTD was published is not found offline,
// whatever the public identifier says.
TEST(DocbookValidation, UnpublishedSystemIdentifierIsNotResolved) {
  TempDir dir("validate");
  WriteFile(dir.File("a.xml"),
            XmlDocument("4.3", "4.3b2", " <section>\n  <title>A</title>\n  <para>x</para>\n </section>"));
  EXPECT_NE("", ValidateDocbookFile(dir.File("a.xml")));
}

TEST(DocbookValidation, RenderingReportsTheStylesheetsComplaints) {
  TempDir dir("validate");
  WriteFile(dir.File("a.xml"), "<article><title>T &undefined;</title></article>\n");
  EXPECT_NE("", RenderDocbookHtml(dir.File("a.xml"), dir.File("a.html")));
}

TEST(DocbookValidation, UnknownVersionIsNotResolvedFromTheNetwork) {
  TempDir dir("validate");
  WriteFile(dir.File("a.xml"), XmlDocument("4.9", "4.9", " <para>x</para>"));
  EXPECT_NE("", ValidateDocbookFile(dir.File("a.xml")));
}

TEST(DocbookValidation, DirectorySkipsTheSnapshot) {
  TempDir dir("validate");
  WriteFile(dir.File("PSAC.sgml"), kGoodSgml);
  WriteFile(dir.File("Sections.xml"), "<not docbook>");
  int count = 0;
  EXPECT_EQ("", ValidateDocbookDirectory(dir.path(), &count));
  EXPECT_EQ(1, count);
}

}  // namespace
}  // namespace rurirud::testing
