// The one working record of a utility run and the fixed-size state of the
// matrix writers. Everything here is plain data: the record is allocated
// once, zeroed, and passed by reference to every step of the run.
#pragma once

#include <libxml/tree.h>
#include <pcre2posix.h>

#include <cstdio>

namespace rurirud::utility {

constexpr int kMaxLevels = 30;         // nesting levels of one document
constexpr int kSectionTextMax = 119;   // characters of a dotted section number
constexpr int kMaxRequirements = 500;  // entries of every per-section list
constexpr int kRequirementMax = 119;   // characters of one stored requirement
constexpr int kMaxExpressions = 5;     // brace expressions before one system requirement
constexpr int kExpressionMax = 20;     // characters of one brace expression
constexpr int kDisplayNameMax = 35;    // characters of a document display name
constexpr int kTitleMax = 1151;        // characters of a decoded element title

// Numbering state of one document during a walk.
struct DocumentBlock {
  bool included;  // the element last numbered belongs to the document
  int depth;      // levels in use; 0 before the first element
  int numbers[kMaxLevels];
  char section[kSectionTextMax + 1];  // dotted number of the last element that belonged
  const xmlChar* element_name;        // name of the element last numbered (in the parsed tree)
};

// Up to 500 texts of at most 119 characters.
struct RequirementList {
  char text[kMaxRequirements][kRequirementMax + 1];
  int count;
};

struct DesignMatrixState {
  RequirementList current;  // high-level requirements of the current section
  int low_count;            // low-level requirements found since it opened
};

struct FullDesignMatrixState {
  DocumentBlock saved_requirements;  // requirements block at the current high-level element
  RequirementList current;
  int low_count;
  int low_element_count;  // low-level elements visited since the section opened
};

struct SystemMatrixState {
  DocumentBlock saved_requirements;  // block of the element that opened the system section
  char requirements[kMaxRequirements][kRequirementMax + 1];
  char expressions[kMaxRequirements][kMaxExpressions][kExpressionMax + 1];
  int expression_counts[kMaxRequirements];
  int requirement_count;
  int high_count;          // high-level requirements and "or below" rows so far
  RequirementList labels;  // high-level labels found since the section opened
};

struct RequirementGroup {
  DocumentBlock saved;  // block of the element that opened the group
  RequirementList requirements;
  char display_name[kDisplayNameMax + 1];
  int covered;  // rows test cases wrote for the group since it opened
};

struct VerificationMatrixState {
  RequirementGroup design;
  RequirementGroup requirements;
  int design_level;  // walk level of the open group; 1000 when none is open
  int requirements_level;
};

constexpr int kNoGroupLevel = 1000;

// A pattern text (pointing at a default literal or into argv) and its compiled form.
struct Pattern {
  const char* text;  // nullptr: not given, not compiled
  regex_t compiled;
  bool is_compiled;
};

struct TraceOptions {
  const char* database_path;
  bool display;
  bool no_sed;
  bool combine;
  int sortable_width;  // 0, 2 or 3
  bool trace_design;
  bool trace_design_full;
  bool trace_system;
  bool trace_implement;
  bool trace_verify;

  Pattern high_label;
  Pattern high_section;
  Pattern high_range;
  Pattern low_label;
  Pattern low_section;
  Pattern low_range;
  Pattern verify_range;
  Pattern system_range;
  Pattern trace_block;

  bool case_insensitive;
  bool basic_syntax;
  bool extended_syntax;
  char system_delimiter;
  char implement_delimiter;  // stored; no writer reads it

  const char* requirements_name;
  const char* design_name;
  const char* test_name;
  const char* combined_name;

  int walk_level;
  DocumentBlock requirements;
  DocumentBlock design;
  DocumentBlock test;

  DesignMatrixState design_matrix;
  FullDesignMatrixState full_design_matrix;
  VerificationMatrixState verification_matrix;
  SystemMatrixState system_matrix;

  std::FILE* design_file;
  std::FILE* full_design_file;
  std::FILE* system_file;
  std::FILE* implement_file;
  std::FILE* verify_file;
};

// The name shown for the requirements side of rows: "SRD", "HRD" or the combined name.
const char* RequirementsDisplayName(const TraceOptions& options);
// The name shown for the design side of rows: "SDD", "HDRD" or the combined name.
const char* DesignDisplayName(const TraceOptions& options);

}  // namespace rurirud::utility
