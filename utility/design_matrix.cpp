// Positional pairing: every design element traces to the high-level
// requirements of the last requirements element before it.
#include <cstdio>
#include <string_view>

#include "candidate_pairing.h"
#include "csv_row.h"
#include "element.h"
#include "requirements.h"
#include "writers.h"

namespace rurirud::utility {
namespace {

const char kFileName[] = "Rurirud-trace-design.csv";

// Requirements that no design element took up are listed with "(none)".
void FlushSection(TraceOptions& options) {
  DesignMatrixState& state = options.design_matrix;
  // low_count sums the finds of all design elements since the last flush, so a single find in one
  // of them keeps the whole set out of these rows.
  if (state.low_count == 0) {
    for (int i = 0; i < state.current.count; ++i) {
      CsvRow(options.design_file)
          .Field({RequirementsDisplayName(options), state.current.text[i]})
          .Field({"(none)"})
          .End();
    }
  }
  // A low_count left over from this section would hide the untraced requirements of the next one.
  state.low_count = 0;
  state.current.count = 0;
}

// Pairs one low-level requirement with each current high-level one: with two current, `low` gives
// two rows.
void WriteRows(TraceOptions& options, std::string_view low) {
  const DesignMatrixState& state = options.design_matrix;
  const char* design = DesignDisplayName(options);
  for (int i = 0; i < state.current.count; ++i) {
    CsvRow(options.design_file)
        .Field({RequirementsDisplayName(options), state.current.text[i]})
        .Field({design, low})
        .End();
  }
  // A design requirement that comes before the first requirements element, or after one that
  // yielded nothing, still gets a row.
  if (state.current.count == 0) CsvRow(options.design_file).Field({"(none)"}).Field({design, low}).End();
}

}  // namespace

int DesignMatrixOpen(TraceOptions& options) {
  options.design_file = CreateMatrixFile(kFileName);
  if (options.design_file == nullptr) return 1;
  options.design_matrix.current.count = 0;
  std::fputs("\"High-Level Requirement\",\"Low-Level Requirement\"\n", options.design_file);
  return 0;
}

int DesignMatrixVisit(TraceOptions& options, xmlNode* element) {
  if (options.design_file == nullptr) return 0;
  DesignMatrixState& state = options.design_matrix;
  if (IsHighLevelElement(options)) {
    FlushSection(options);
    ElementText text(element);
    std::printf("HL candidate %s, section %s:", options.requirements_name, options.requirements.section);
    if (CollectRequirements(options.high_label, options.high_section, options.requirements.section, text.c_str(),
                            state.current) != 0) {
      return 1;
    }
    WriteRequirementList(state.current);
    std::printf("\n");
  }
  if (IsLowLevelElement(options)) {
    ElementText text(element);
    const Candidate candidate{"LL", options.design_name, options.design.section, options.low_label, options.low_section,
                              true};
    const int found = PairCandidate(candidate, text.c_str(), [&](std::string_view low, bool) {
      WriteRows(options, low);
      return 0;
    });
    state.low_count += found;
  }
  return 0;
}

void DesignMatrixFinish(TraceOptions& options) {
  if (options.design_file == nullptr) return;
  // No requirements element follows the last section, so its untraced requirements are written
  // here.
  FlushSection(options);
}

}  // namespace rurirud::utility
