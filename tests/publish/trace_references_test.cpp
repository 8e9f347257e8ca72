// The links generation writes between documents, pointed at the PDF files: a table of cases.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <ostream>
#include <string>

#include "publish/dom.h"
#include "publish/trace_links.h"

namespace rurirud {
namespace {

// One row drives one run of the test: the link is pasted as markup into a small SRD, and its url
// is compared with the expected one afterwards. Where changed is false, the url has to come back
// exactly as it went in.
struct LinkCase {
  const char* name;
  const char* link;      // a ulink in a note of the SRD
  const char* expected;  // its url for the PDF
  bool changed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LinkCase.
void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

// A link is rewritten only if it has the role "section" and its file is a listed code plus
// ".html". The last three rows each break one of these conditions.
const LinkCase kLinkCases[] = {
    {"ToAnotherDocument", "<ulink url=\"SVCP.html#SVCP-5.7\" role=\"section\">SVCP section 5.7</ulink>",
     "SVCP.pdf#dest=SVCP-5.7", true},
    {"ToTheMergedDocument", "<ulink url=\"SRD-SDD.html#SRD-3.1\" role=\"section\">SRD section 3.1</ulink>",
     "SRD-SDD.pdf#dest=SRD-3.1", true},
    {"AuthorsLinkWithoutTheRole", "<ulink url=\"SVCP.html#SVCP-5.7\">there</ulink>", "SVCP.html#SVCP-5.7", false},
    {"FileThatIsNoDocument", "<ulink url=\"other.html#x\" role=\"section\">x</ulink>", "other.html#x", false},
    {"PathBeforeTheCode", "<ulink url=\"../SVCP.html#x\" role=\"section\">x</ulink>", "../SVCP.html#x", false},
};

class SectionLinksForPdf : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SectionLinksForPdf, PointAtTheNamedDestinationOfTheOtherFile) {
  const LinkCase& c = GetParam();
  const std::string text = std::string("<?xml version=\"1.0\"?>\n<article><section id=\"SRD-1\"><title>A</title>") +
                           "<note><title>Traceability</title><para>" + c.link +
                           "</para></note><para><link linkend=\"SRD-1\">SRD section 1</link></para></section>"
                           "</article>\n";
  std::string error;
  publish::XmlDocument doc = publish::ReadDocbookText(text, "SRD.xml", error);
  ASSERT_TRUE(doc) << error;
  const int changed = publish::PointSectionLinksAtPdf(doc.get(), {"SRD", "SRD-SDD", "SVCP"});
  // The text holds one ulink, so the count is 1 or 0. The inner link must not add to it.
  EXPECT_EQ(changed, c.changed ? 1 : 0);
  // No white space stands between the article and section tags, so the first child is the section
  // and not a text node.
  xmlNode* section = xmlDocGetRootElement(doc.get())->children;
  xmlNode* para = publish::FirstChildElement(publish::FirstChildElement(section, "note"), "para");
  xmlNode* ulink = publish::FirstChildElement(para, "ulink");
  ASSERT_NE(ulink, nullptr);
  EXPECT_EQ(publish::AttributeOf(ulink, "url"), c.expected);
  // A link inside the document needs nothing.
  xmlNode* link = publish::FirstChildElement(publish::FirstChildElement(section, "para"), "link");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(publish::AttributeOf(link, "linkend"), "SRD-1");
}

// The case names become part of the test names, so they have to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SectionLinksForPdf, ::testing::ValuesIn(kLinkCases),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rurirud
