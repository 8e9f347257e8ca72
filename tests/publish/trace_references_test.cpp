// Reading section references out of trace-note text, a table of cases.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "publish/reference_keys.h"
#include "publish/trace_links.h"

namespace rurirud {
namespace {

// One trace-note text, the mode it is read in and the references expected from it.
struct ReferenceCase {
  const char* name;
  bool combined;
  const char* text;
  std::vector<std::string> found;  // "LABEL|NUMBER" per reference, in order
};

// GoogleTest finds this overload through the namespace of the type and shows the case's name in
// place of its raw bytes.
void PrintTo(const ReferenceCase& c, std::ostream* out) { *out << c.name; }

// The bytes E2 86 92 are the UTF-8 arrow between the two sides of a trace. In EmptyNumber two
// spaces follow "section": the reference is still expected, with nothing after the bar.
// MergedLabelFirst expects "SRD/SDD" as one reference, with no extra one for the "SRD" or "SDD"
// inside it.
const ReferenceCase kReferenceCases[] = {
    {"SectionToSection", false, "SRD section 3.1 \xE2\x86\x92 SVCP section 1.1.", {"SRD|3.1", "SVCP|1.1"}},
    {"TraceToSection", false, "FQ-SYS-010, FQ-SYS-011 \xE2\x86\x92 SRD section 3.1", {"SRD|3.1"}},
    {"SectionToTrace", false, "SDD section 1.1.1 \xE2\x86\x92 fq_probe.c.", {"SDD|1.1.1"}},
    {"MergedLabelFirst", true, "SRD/SDD section 4.2 \xE2\x86\x92 SVCP section 5.7.", {"SRD/SDD|4.2", "SVCP|5.7"}},
    {"MergedRequirements", true, "SYS-12 \xE2\x86\x92 SRD section 3.1", {"SRD|3.1"}},
    {"EmptyNumber", true, "SRD/SDD section  \xE2\x86\x92 SVCP section 5.7.", {"SRD/SDD|", "SVCP|5.7"}},
    {"InsideAWord", false, "XSRD section 3.1 and SRDX section 2", {}},
    {"NoSectionWord", false, "SRD 3.1 and SRD sections 2", {}},
    {"OtherDocuments", false, "PSAC section 2 and SAS section 6.1", {"PSAC|2", "SAS|6.1"}},
    {"NumberEndsAtDot", false, "SVCP section 10.12..", {"SVCP|10.12"}},
};

class TraceReferences : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(TraceReferences, AreFoundWithTheirLabelAndNumber) {
  const ReferenceCase& c = GetParam();
  AppSettings settings;
  settings.combine_srd_sdd = c.combined;
  const std::vector<publish::ReferenceKey> keys = publish::ReferenceKeysFor(settings);
  std::vector<std::string> found;
  for (const publish::TraceReference& reference : publish::FindTraceReferences(c.text, keys)) {
    found.push_back(reference.key->label + "|" + reference.number);
    // The offset counts bytes from the start of the text to the label. In TraceToSection the arrow
    // takes three bytes, so "SRD" is expected at offset 27.
    EXPECT_EQ(std::string(c.text).substr(reference.offset, reference.key->label.size()), reference.key->label);
  }
  // Compares order and count as well, so an extra or repeated reference fails the case.
  EXPECT_EQ(found, c.found);
}

INSTANTIATE_TEST_SUITE_P(Cases, TraceReferences, ::testing::ValuesIn(kReferenceCases),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                           // Test names may hold only letters, digits and underscores and must be
                           // unique, which binds the name column of the table.
                           return std::string(info.param.name);
                         });

// With both modes on, one document has two keys that differ in label and number index. The list is
// compared in order, so the longer label "HRD/HDRD" has to come before "HRD".
TEST(PublishReferenceKeys, MergedDocumentAnswersToBothLabelsWithTheirNumbers) {
  AppSettings settings;
  settings.combine_srd_sdd = true;
  settings.do254_mode = true;
  std::vector<std::string> merged;
  for (const publish::ReferenceKey& key : publish::ReferenceKeysFor(settings)) {
    if (key.document == 8) merged.push_back(key.label + "/" + std::to_string(key.number_index));
  }
  EXPECT_EQ(merged, (std::vector<std::string>{"HRD/HDRD/9", "HRD/8"}));
  // The slash of the label becomes a hyphen and an underscore joins the number, the same form that
  // the site test builds for its expected anchors.
  EXPECT_EQ(publish::AnchorId("HRD/HDRD", "2.1"), "HRD-HDRD_2.1");
}

}  // namespace
}  // namespace rurirud
