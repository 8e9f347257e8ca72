// Markup that does not fit together (inline tags without their partner,
// crossed tags, a listing in a title, a comment or processing instruction
// that never ends): every document still passes the real validators, and
// each tag written as text is warned of with its document, section and item.
#include <gtest/gtest.h>

#include <string>

#include "docgen/build_documents.h"
#include "tests/docgen/docgen_test_util.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

struct Format {
  const char* name;
  const char* xml_version;  // "" for SGML
};

// Test names stay free of addresses.
void PrintTo(const Format& format, std::ostream* os) { *os << format.name; }

class HostileMarkup : public ::testing::TestWithParam<Format> {};

TEST_P(HostileMarkup, DocumentsStayValidAndEveryStrayTagIsNamed) {
  TempDir dir("hostile-markup");
  ProjectDataset dataset;
  DataItem& scope = AddChild(dataset.root.item, "Scope", "TBD", {0}, "<emphasis>never closed\nnever opened</emphasis>");
  AddChild(scope, "Crossed <emphasis>", "TBD", {0}, "<emphasis><filename>a</emphasis></filename> b");
  AddChild(dataset.root.item, "Title <programlisting>x</programlisting>", "TBD", {0},
           "<emphasis>a<programlisting>b</programlisting></emphasis>\n<programlisting>open to the end");
  AddChild(dataset.root.item, "Blocks", "TBD", {0},
           "<docbook><para>a <!-- b</para></docbook>\n<docbook><para><?pi c</para>");
  AppSettings settings = SettingsFor(GetParam().xml_version);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(0, WriteDocumentSet(dataset.root.item, dir.path() + "/", settings));
  const std::string printed = ::testing::internal::GetCapturedStdout();
  int count = 0;
  EXPECT_EQ("", ValidateDocbookDirectory(dir.path(), &count));
  EXPECT_GT(count, 0);
  for (const char* line : {
           "Warning: PSAC section 1 \"Scope\": <emphasis> has no partner",
           "Warning: PSAC section 1 \"Scope\": </emphasis> has no partner",
           "Warning: PSAC section 1.1 \"Crossed <emphasis>\": <emphasis> has no partner",
           "Warning: PSAC section 1.1 \"Crossed <emphasis>\": </emphasis> has no partner",
           "Warning: PSAC section 2 \"Title <programlisting>x</programlisting>\": <programlisting> has no partner",
           "Warning: PSAC section 2 \"Title <programlisting>x</programlisting>\": </programlisting> has no partner",
           "Unterminated SGML/XML comment found.",
           "Unterminated <? ... ?> markup found.",
       }) {
    EXPECT_NE(std::string::npos, printed.find(line)) << line << "\n" << printed;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, HostileMarkup, ::testing::Values(Format{"sgml", ""}, Format{"xml4_5", "4.5"}),
                         [](const ::testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rurirud::testing
