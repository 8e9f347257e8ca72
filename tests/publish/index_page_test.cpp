// The index page names each document by the number its release information
// builds and shows the revision apart, in cells the site keeps on one line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "publish/document_number.h"
#include "tests/publish/publish_case.h"

namespace rurirud {
namespace {

using testing::PublishCase;

// The first two fields go into SplitRelease, the last two are what it must return.
struct ReleaseCase {
  const char* version;
  const char* identifier;
  const char* number;
  const char* revision;
};

TEST(DocumentRelease, TheNumberIsTheWordTheIdentifierIsAppendedTo) {
  // In the first row the version ends in the word "FQ200-", so "SRD-001" is joined to it as
  // "FQ200-SRD-001", and the revision is what stands before the comma, "Issue B". "Rev 3 FQ/"
  // shows that the comma is not needed. Without an identifier the number is empty, even when a
  // word such as "draft" follows the comma.
  const ReleaseCase cases[] = {
      {"Issue B, document FQ200-", "SRD-001", "FQ200-SRD-001", "Issue B"},
      {"Issue A, FPC10-", "PHAC-01", "FPC10-PHAC-01", "Issue A"},
      {"Rev 3 FQ/", "SRD-7", "FQ/SRD-7", "Rev 3"},
      {"", "SRD-001", "SRD-001", ""},
      {"Issue B", "", "", "Issue B"},
      {"Issue C, draft", "", "", "Issue C"},
      {"Issue B ", "SRD-001", "SRD-001", "Issue B"},  // a space ends the version: the number stands apart
  };
  for (const ReleaseCase& c : cases) {
    const publish::DocumentRelease release = publish::SplitRelease(c.version, c.identifier);
    EXPECT_EQ(release.number, c.number) << c.version << " + " << c.identifier;
    EXPECT_EQ(release.revision, c.revision) << c.version << " + " << c.identifier;
  }
}

struct IndexCase {
  PublishCase publish;
  std::string code, number, revision, date;  // one row of the index
};

// GoogleTest finds this by argument lookup and prints the case's name for a failing parameter in
// place of its raw bytes.
void PrintTo(const IndexCase& c, std::ostream* out) { *out << c.publish.name; }

class PublishedIndex : public ::testing::TestWithParam<IndexCase> {};

TEST_P(PublishedIndex, ShowsTheDocumentNumberAndTheRevisionInColumnsOfTheirOwn) {
  const IndexCase& c = GetParam();
  testing::TempDir work("publish-index");
  const std::string output = work.File("out");
  const testing::RunResult r = testing::Publish(c.publish, output, {"--html"}, work.path());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string index = testing::ReadFile(output + "/html/index.html");
  // The closing row tag right after Date makes this fail when a further column follows.
  EXPECT_NE(index.find("<th>Document</th><th>Title</th><th>Number</th><th>Revision</th><th>Date</th></tr>"),
            std::string::npos)
      << "no PDF column without PDF files, nothing left out without --omit-tbd";
  // The values go into the pattern unescaped, which works because the cases hold only letters,
  // digits, spaces and hyphens. The title cell accepts text without a tag, so the title itself is
  // not checked.
  const std::string row = "<a class=\"ulink\" href=\"" + c.code + ".html\">" + c.code +
                          "</a></td><td>[^<]*</td><td class=\"index-number\">" + c.number +
                          "</td><td class=\"index-revision\">" + c.revision + "</td><td class=\"index-date\">" +
                          c.date + "</td></tr>";
  EXPECT_TRUE(std::regex_search(index, std::regex(row))) << row;
  const std::string css = testing::ReadFile(output + "/html/rurirud.css");
  // The part before the brace lets more selectors join the rule, but white-space must be its only
  // declaration.
  EXPECT_TRUE(std::regex_search(css, std::regex("td\\.index-number, td\\.index-revision, td\\.index-date[^{]*\\{ "
                                                "white-space: nowrap; \\}")))
      << "numbers and dates stay on one line";
}

// A new case needs the code of a document its example publishes, since the code is both the page
// name and the link text in the row searched for.
const IndexCase kIndexCases[] = {
    {{"FuelQuantity", "examples/fuel-quantity/fuel-quantity.xml", {}},
     "SRD",
     "FQ200-SRD-001",
     "Issue B",
     "30 November 2026"},
    {{"PumpController", "examples/pump-controller/pump-controller.xml", {"--DO-254"}, true},
     "PHAC",
     "FPC10-PHAC-01",
     "Issue A",
     "15 December 2026"},
};

INSTANTIATE_TEST_SUITE_P(Examples, PublishedIndex, ::testing::ValuesIn(kIndexCases),
                         [](const ::testing::TestParamInfo<IndexCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters, digits and underscores.
                           return std::string(info.param.publish.name);
                         });

}  // namespace
}  // namespace rurirud
