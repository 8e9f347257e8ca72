// Like the design matrix, with the section numbers of both sides, and with
// rows for sections that hold no requirements.
#include <cstdio>
#include <string_view>

#include "candidate_pairing.h"
#include "csv_row.h"
#include "element.h"
#include "requirements.h"
#include "writers.h"

namespace rurirud::utility {
namespace {

const char kFileName[] = "Rurirud-trace-design-full.csv";

// A section that no design element followed: its requirements with "(none)".
void FlushSection(TraceOptions& options) {
  FullDesignMatrixState& state = options.full_design_matrix;
  const char* requirements = RequirementsDisplayName(options);
  // A design element that followed has already written rows for these requirements, even if it
  // held no requirement of its own. low_count rises only where low_element_count does, so the
  // element count decides.
  if (state.low_element_count == 0 && state.low_count == 0) {
    for (int i = 0; i < state.current.count; ++i) {
      CsvRow(options.full_design_file)
          .Field({requirements, state.current.text[i]})
          .Field({requirements, state.saved_requirements.section})
          .Field({"(none)"})
          .Field({"(none)"})
          .End();
    }
  }
  state.low_element_count = 0;
  state.low_count = 0;
  // With the count at zero, another flush before the next collection writes nothing.
  state.current.count = 0;
}

// One row per current requirement (or one "(none)" row) for the low-level
// requirement `low` of the design section `section`; an empty `low` with
// `no_requirement` set writes "(none)" in the low-level column.
void WriteRows(TraceOptions& options, std::string_view low, const char* section, bool no_requirement) {
  const FullDesignMatrixState& state = options.full_design_matrix;
  const char* requirements = RequirementsDisplayName(options);
  const char* design = DesignDisplayName(options);
  // Adds columns two to four and ends the row; the caller must have written the first column
  // already, as fields go out from left to right.
  auto finish_row = [&](CsvRow& row) {
    row.Field({requirements, state.saved_requirements.section});
    if (no_requirement) {
      row.Field({"(none)"});
    } else {
      row.Field({design, low});
    }
    row.Field({design, section}).End();
  };
  for (int i = 0; i < state.current.count; ++i) {
    CsvRow row(options.full_design_file);
    row.Field({requirements, state.current.text[i]});
    finish_row(row);
  }
  // The first column is "(none)", but the second still names the section of the last requirements
  // element.
  if (state.current.count == 0) {
    CsvRow row(options.full_design_file);
    row.Field({"(none)"});
    finish_row(row);
  }
}

}  // namespace

int FullDesignMatrixOpen(TraceOptions& options) {
  options.full_design_file = CreateMatrixFile(kFileName);
  if (options.full_design_file == nullptr) return 1;
  options.full_design_matrix.current.count = 0;
  std::fputs(
      "\"High-Level Requirement\",\"Requirements Document Section\",\"Low-Level Requirement\",\"Design Document "
      "Section\"\n",
      options.full_design_file);
  return 0;
}

int FullDesignMatrixVisit(TraceOptions& options, xmlNode* element) {
  if (options.full_design_file == nullptr) return 0;
  FullDesignMatrixState& state = options.full_design_matrix;
  if (IsHighLevelElement(options)) {
    FlushSection(options);
    state.saved_requirements = options.requirements;
    ElementText text(element);
    std::printf("HL candidate %s, section %s:", options.requirements_name, state.saved_requirements.section);
    if (CollectRequirements(options.high_label, options.high_section, state.saved_requirements.section, text.c_str(),
                            state.current) != 0) {
      return 1;
    }
    if (state.current.count == 0) {
      std::fputs(" (none)", stdout);
      const char* requirements = RequirementsDisplayName(options);
      CsvRow(options.full_design_file)
          .Field({"(none)"})
          .Field({requirements, state.saved_requirements.section})
          .Field({"(none)"})
          .Field({"(none)"})
          .End();
    } else {
      WriteRequirementList(state.current);
    }
    std::printf("\n");
  }
  if (IsLowLevelElement(options)) {
    ++state.low_element_count;
    ElementText text(element);
    const char* section = options.design.section;
    const Candidate candidate{"LL", options.design_name, section, options.low_label, options.low_section, true};
    const int found = PairCandidate(candidate, text.c_str(), [&](std::string_view low, bool) {
      WriteRows(options, low, section, false);
      return 0;
    });
    if (found == 0) WriteRows(options, {}, section, true);
    state.low_count += found;
  }
  return 0;
}

void FullDesignMatrixFinish(TraceOptions& options) {
  if (options.full_design_file == nullptr) return;
  // The last section has no later requirements element to flush it. The file stays open here.
  FlushSection(options);
}

}  // namespace rurirud::utility
