// Test cases cover the requirements of the most recent design section when
// they stand at least as deep as it, and those of the most recent
// requirements section otherwise. Requirements that no test case covered
// while their group was open are listed with "(none)".
#include <cstdio>
#include <cstring>

#include "csv_row.h"
#include "element.h"
#include "patterns.h"
#include "requirements.h"
#include "writers.h"

namespace rurirud::utility {
namespace {

const char kFileName[] = "Rurirud-trace-verify.csv";

// Writes rows only if no test case covered the group. Both counts are then reset, so flushing the
// same group again before it is refilled writes nothing.
void FlushGroup(TraceOptions& options, RequirementGroup& group) {
  if (group.covered == 0) {
    for (int i = 0; i < group.requirements.count; ++i) {
      CsvRow(options.verify_file)
          .Field({group.display_name, group.requirements.text[i]})
          .Field({group.display_name, group.saved.section})
          .Field({"(none)"})
          .End();
    }
  }
  group.covered = 0;
  group.requirements.count = 0;
}

void OpenGroup(RequirementGroup& group, const DocumentBlock& block, const char* display_name) {
  // The block is copied because the walk keeps renumbering the one in options, while later rows
  // need the section that opened the group. The old group must be flushed before this, as its rows
  // use the saved section and display name.
  group.saved = block;
  CopyBounded(display_name, group.display_name, kDisplayNameMax);
}

// Closes the groups a new requirements or design section ends. The
// requirements group is listed before it is replaced, whatever its level, so
// that its uncovered requirements are never dropped.
void CloseGroupsBefore(TraceOptions& options, bool replaces_requirements) {
  VerificationMatrixState& state = options.verification_matrix;
  // Any new section ends the open design group. A design section ends the requirements group as
  // well only when it stands at the same level; a design section at another level leaves that
  // group open for later test cases.
  FlushGroup(options, state.design);
  if (replaces_requirements || state.requirements_level == options.walk_level) {
    FlushGroup(options, state.requirements);
  }
}

int CoverByTestCase(TraceOptions& options) {
  VerificationMatrixState& state = options.verification_matrix;
  // Tested only when a test element arrives, so a dataset without test elements passes without the
  // range. The error stops the walk.
  if (options.verify_range.text == nullptr) {
    std::fputs("Error: --verify-section-range needs to be defined.\n", stderr);
    return 1;
  }
  const char* test_section = options.test.section;
  if (!Matches(options.verify_range, test_section)) return 0;
  // With a design group opened at level 3, a test case at level 3 or 4 covers the design group and
  // one at level 2 the requirements group. With no design group open the level is 1000, so
  // shallower test cases go to the requirements group.
  RequirementGroup& group = options.walk_level < state.design_level ? state.requirements : state.design;
  for (int i = 0; i < group.requirements.count; ++i) {
    CsvRow(options.verify_file)
        .Field({group.display_name, group.requirements.text[i]})
        .Field({group.display_name, group.saved.section})
        .Field({options.test_name, "section", test_section})
        .End();
  }
  // A test case whose group holds no requirements still gets one row, so it remains visible in the
  // matrix.
  if (group.requirements.count == 0) {
    CsvRow(options.verify_file)
        .Field({"(none)"})
        .Field({group.display_name, group.saved.section})
        .Field({options.test_name, "section", test_section})
        .End();
  }
  // Adds one for each row that names a requirement: three requirements and two test cases give 6.
  // FlushGroup only asks whether the sum is zero.
  group.covered += group.requirements.count;
  return 0;
}

}  // namespace

int VerificationMatrixOpen(TraceOptions& options) {
  VerificationMatrixState& state = options.verification_matrix;
  state.requirements_level = kNoGroupLevel;
  state.design_level = kNoGroupLevel;
  options.verify_file = CreateMatrixFile(kFileName);
  if (options.verify_file == nullptr) return 1;
  state.requirements.requirements.count = 0;
  state.design.requirements.count = 0;
  std::fputs("\"Requirement\",\"Requirement/Design Document Section\",\"Test Case\"\n", options.verify_file);
  return 0;
}

int VerificationMatrixVisit(TraceOptions& options, xmlNode* element) {
  if (options.verify_file == nullptr) return 0;
  VerificationMatrixState& state = options.verification_matrix;
  if (IsHighLevelElement(options)) {
    // Must precede OpenGroup and CollectRequirements, which overwrite the section, name and list
    // that the pending "(none)" rows are made from.
    CloseGroupsBefore(options, true);
    state.requirements_level = options.walk_level;
    OpenGroup(state.requirements, options.requirements, RequirementsDisplayName(options));
    ElementText text(element);
    std::printf("HL candidate %s, section %s:", options.requirements_name, options.requirements.section);
    if (CollectRequirements(options.high_label, options.high_section, options.requirements.section, text.c_str(),
                            state.requirements.requirements) != 0) {
      return 1;
    }
    WriteRequirementList(state.requirements.requirements);
    std::printf("\n");
    // The earlier design group belongs to the previous requirements section. Without this reset, a
    // deep test case would be credited to it instead of the new requirements group.
    state.design_level = kNoGroupLevel;
  }
  if (IsLowLevelElement(options)) {
    CloseGroupsBefore(options, false);
    state.design_level = options.walk_level;
    OpenGroup(state.design, options.design, DesignDisplayName(options));
    ElementText text(element);
    std::printf("LL candidate %s, section %s:", options.design_name, options.design.section);
    if (CollectRequirements(options.low_label, options.low_section, options.design.section, text.c_str(),
                            state.design.requirements) != 0) {
      return 1;
    }
    WriteRequirementList(state.design.requirements);
    std::printf("\n");
  }
  // Comes last, so a test case sees the groups as the element itself left them.
  if (options.test.included) return CoverByTestCase(options);
  return 0;
}

void VerificationMatrixFinish(TraceOptions& options) {
  if (options.verify_file == nullptr) return;
  VerificationMatrixState& state = options.verification_matrix;
  // The groups still open at the end of the walk have no successor to close them. Design comes
  // before requirements, the same order as in CloseGroupsBefore.
  FlushGroup(options, state.design);
  FlushGroup(options, state.requirements);
}

}  // namespace rurirud::utility
