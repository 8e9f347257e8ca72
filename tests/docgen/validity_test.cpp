// A dataset that uses everything an author can write must give valid
// documents in SGML and in each XML version, in both modes, with and
// without the merged requirements and design document.
#include <unistd.h>

#include <gtest/gtest.h>

#include "dataset/dataset_reader.h"
#include "docgen/build_documents.h"
#include "tests/docgen/docgen_test_util.h"
#include "tests/support/docbook_validation.h"
#include "tests/support/test_files.h"

namespace rurirud::testing {
namespace {

struct Variant {
  std::string xml_version;  // "" for SGML
  bool do254;
  bool combine;
};

std::string VariantName(const Variant& v) {
  std::string name = v.xml_version.empty() ? "sgml" : "xml" + v.xml_version;
  for (char& c : name) {
    if (c == '.') c = '_';
  }
  return name + (v.do254 ? "_do254" : "_do178b") + (v.combine ? "_combined" : "");
}

// Test names and failure reports show the variant by its name.
void PrintTo(const Variant& v, std::ostream* os) { *os << VariantName(v); }

std::vector<Variant> AllVariants() {
  std::vector<Variant> variants;
  for (const char* version : {"", "4.1.2", "4.2", "4.3", "4.4", "4.5"}) {
    for (bool do254 : {false, true}) {
      for (bool combine : {false, true}) variants.push_back(Variant{version, do254, combine});
    }
  }
  return variants;
}

class EverythingIsValid : public ::testing::TestWithParam<Variant> {};

TEST_P(EverythingIsValid, AllDocumentsPassTheValidator) {
  const Variant& v = GetParam();
  const std::string fixture = std::string(RURIRUD_SOURCE_DIR) + "/tests/docgen/fixtures/everything";
  AppSettings settings = SettingsFor(v.xml_version);
  settings.do254_mode = v.do254;
  settings.combine_srd_sdd = v.combine;
  RootItem root;
  ASSERT_EQ(0, LoadDataset(fixture + "/dataset.xml", root.item, v.do254));
  TempDir out("everything-" + VariantName(v));
  char previous[4096];
  ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
  ASSERT_EQ(0, chdir(fixture.c_str()));
  ::testing::internal::CaptureStdout();
  const int result = WriteDocumentSet(root.item, out.path() + "/", settings);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(0, chdir(previous));
  ASSERT_EQ(0, result);

  int count = 0;
  EXPECT_EQ("", ValidateDocbookDirectory(out.path(), &count));
  EXPECT_EQ(v.combine && !v.do254 ? 13 : 14, count);
  // Graphics named by figures, the title page and media objects are copied.
  for (const char* name : {"logo.jpg", "diagram.eps", "photo.png"}) {
    EXPECT_TRUE(FileExists(out.File(name))) << name;
  }
  EXPECT_NE(std::string::npos, printed.find("diagram.eps -> " + out.path() + "/diagram.eps, 3 bytes.\n"));
  // Every document has the traceable items' notes where they belong.
  const std::string ext = v.xml_version.empty() ? ".sgml" : ".xml";
  const std::string verification = ReadFile(out.File((v.do254 ? "HTPR" : "SVCP") + ext));
  EXPECT_NE(std::string::npos, verification.find(" &rarr; TC-1 &#38; &#60;y&#62;.</para>"));
}

INSTANTIATE_TEST_SUITE_P(Variants, EverythingIsValid, ::testing::ValuesIn(AllVariants()),
                         [](const ::testing::TestParamInfo<Variant>& info) { return VariantName(info.param); });

}  // namespace
}  // namespace rurirud::testing
