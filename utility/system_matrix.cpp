// System requirements come from the trace blocks of requirements elements;
// each requirements element (or, with a system-section range, each matching
// one) opens a system section whose system requirements apply to the
// high-level requirements found until the next section opens.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "candidate_pairing.h"
#include "csv_row.h"
#include "element.h"
#include "element_name.h"
#include "patterns.h"
#include "requirements.h"
#include "writers.h"

namespace rurirud::utility {
namespace {

// Writes the system matrix in one pass, holding just the open section in `options.system_matrix`.
// SystemMatrixVisit may first open a section, which flushes the previous one and splits the
// element's trace text into system requirements; it then pairs the element's high-level
// requirements with that list and writes their rows at once. Rows that depend on the whole section
// wait for FlushSection, run at the next opening or by SystemMatrixFinish. SystemMatrixOpen has to
// come first, and Finish while the file is still open.
const char kFileName[] = "Rurirud-trace-system.csv";

// Takes a plain char and ignores the locale, so bytes above 127, such as parts of a UTF-8
// character, never count as blanks; std::isspace would need a cast for them.
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int Fail(const char* message) {
  std::fputs(message, stderr);
  return 1;
}

// T: the title of the element that opened the current system section.
struct SectionTitle {
  char text[kTitleMax + 1];
  explicit SectionTitle(const SystemMatrixState& state) {
    // The name is still null in the zeroed state, when a system range is given and rows are
    // written before any element has matched it; the title is then decoded from an empty string.
    const xmlChar* name = state.saved_requirements.element_name;
    DecodeElementName(name != nullptr ? reinterpret_cast<const char*>(name) : "", text);
  }
};

// Splits one trace text into system requirements with their brace expressions.
int SplitTraceText(TraceOptions& options, std::string_view trace) {
  SystemMatrixState& state = options.system_matrix;
  const char delimiter = options.system_delimiter;
  const char* p = trace.data();
  const char* const end = trace.data() + trace.size();
  for (;;) {
    while (p < end && IsWhiteSpace(*p)) ++p;
    // Ends the scan for an empty or blank trace and after a trailing delimiter, so "A;" with
    // delimiter ";" stores one requirement, not two.
    if (p == end) return 0;
    const char* item_end = end;
    bool at_delimiter = false;
    // Without a delimiter the whole trace text is a single item.
    if (delimiter != '\0') {
      const void* found = std::memchr(p, delimiter, static_cast<std::size_t>(end - p));
      if (found != nullptr) {
        item_end = static_cast<const char*>(found);
        at_delimiter = true;
      }
    }
    const char* last = item_end;
    while (last > p && IsWhiteSpace(last[-1])) --last;

    // Checked before anything is stored, because `index` addresses the fixed arrays. The limit
    // covers all trace blocks of the section together, since each call appends to the same list.
    if (state.requirement_count >= kMaxRequirements) return Fail("Error: Too many requirements in a section.\n");
    const int index = state.requirement_count;
    int expressions = 0;
    const char* q = p;
    // Takes braces only while they directly follow one another at the start of the item:
    // "{A}{B}SYS-7" gives the expressions A and B and the requirement "SYS-7".
    while (q < last && *q == '{') {
      if (expressions == kMaxExpressions) return Fail("Error: Too many {} expressions.\n");
      // With delimiter ",", the text "{A,B}SYS-7" is cut at the comma first; the item is "{A", the
      // brace found lies past `last`, and the run fails.
      const void* close = std::memchr(q + 1, '}', static_cast<std::size_t>(end - (q + 1)));
      // A "}" beyond this item's end belongs to a later item: the expression
      // does not close inside its own item.
      if (close == nullptr || static_cast<const char*>(close) >= last) {
        return Fail("Error: Unterminated {} expression.\n");
      }
      std::string_view expression(q + 1, static_cast<std::size_t>(static_cast<const char*>(close) - (q + 1)));
      if (!CopyBounded(expression, state.expressions[index][expressions], kExpressionMax)) {
        return Fail("Error: {} expression too long.\n");
      }
      ++expressions;
      q = static_cast<const char*>(close) + 1;
    }
    std::string_view requirement(q, static_cast<std::size_t>(last - q));
    for (int i = 0; i < expressions; ++i) std::printf(" {%s}", state.expressions[index][i]);
    std::fputs(" \"", stdout);
    std::fwrite(requirement.data(), 1, requirement.size(), stdout);
    std::fputs("\"", stdout);
    if (!CopyBounded(requirement, state.requirements[index], kRequirementMax)) {
      std::fprintf(stderr, "Error: Pattern produces string length >%d\n", kRequirementMax);
      return 1;
    }
    // The count goes up last, so a slot becomes visible to the other functions only once its text
    // and expressions are complete.
    state.expression_counts[index] = expressions;
    ++state.requirement_count;
    if (!at_delimiter) return 0;
    p = item_end + 1;
  }
}

// Compares the whole expression exactly, including case.
bool HasExpression(const SystemMatrixState& state, int index, std::string_view expression) {
  for (int i = 0; i < state.expression_counts[index]; ++i) {
    if (expression == state.expressions[index][i]) return true;
  }
  return false;
}

// The section number comes from the element holding the high-level requirement, but the title from
// the element that opened the system section; with a system range these can differ.
void WriteRow(TraceOptions& options, std::string_view system, std::string_view high, const char* section) {
  const char* requirements = RequirementsDisplayName(options);
  SectionTitle title(options.system_matrix);
  CsvRow(options.system_file)
      .Field({system})
      .Field({requirements, high})
      .Field({requirements, section})
      .Field({title.text})
      .End();
}

// Ends the current system section: the "or below" rows of "{*}" system
// requirements, then "(none)" rows when the section found no high-level requirement.
void FlushSection(TraceOptions& options) {
  SystemMatrixState& state = options.system_matrix;
  const char* requirements = RequirementsDisplayName(options);
  const char* section = state.saved_requirements.section;
  for (int y = 0; y < state.requirement_count; ++y) {
    if (!HasExpression(state, y, "*")) continue;
    SectionTitle title(state);
    CsvRow row(options.system_file);
    // All labels of the section share one field, separated by newlines, so each "{*}" requirement
    // gives a single row.
    row.Field({state.requirements[y]}).BeginField();
    for (int i = 0; i < state.labels.count; ++i) {
      if (i > 0) row.Append("\n");
      row.Append(state.labels.text[i]);
    }
    row.EndField().Field({requirements, section, "or below"}).Field({title.text}).End();
    // Counting this row keeps the "(none)" rows below from being written as well.
    ++state.high_count;
  }
  if (state.high_count == 0) {
    for (int y = 0; y < state.requirement_count; ++y) {
      SectionTitle title(state);
      CsvRow(options.system_file)
          .Field({state.requirements[y]})
          .Field({"(none)"})
          .Field({requirements, section, "or below"})
          .Field({title.text})
          .End();
    }
  }
  // The lists start empty for the next section; the texts stay behind, but nothing reads past the
  // counts.
  state.requirement_count = 0;
  state.high_count = 0;
  state.labels.count = 0;
}

// Opens a new system section at this element and reads its trace blocks.
int OpenSection(TraceOptions& options, const xmlNode* element) {
  SystemMatrixState& state = options.system_matrix;
  // Must precede the copy below, as the flush still needs the old section's number and title.
  FlushSection(options);
  state.saved_requirements = options.requirements;
  ElementText text(element);
  std::printf("SY candidate %s, section %s:", options.requirements_name, options.requirements.section);
  MatchCursor blocks(options.trace_block, text.c_str(), true);
  std::string_view block, trace;
  while (blocks.Next(&block, &trace)) {
    if (SplitTraceText(options, trace) != 0) return 1;
  }
  if (state.requirement_count == 0) std::fputs(" (none)", stdout);
  std::printf("\n");
  return 0;
}

// Rows for one high-level requirement `high` found in section `section`;
// `by_label` applies the brace expressions, which name labels only.
void WriteHighLevelRows(TraceOptions& options, std::string_view high, const char* section, bool by_label) {
  const SystemMatrixState& state = options.system_matrix;
  for (int y = 0; y < state.requirement_count; ++y) {
    // "{HL-1}SYS-7" gives a row for label HL-1 only, and "SYS-7" one for every label. "{*}SYS-7"
    // gives none here unless a label is itself "*"; its row comes from FlushSection.
    if (!by_label || state.expression_counts[y] == 0 || HasExpression(state, y, high)) {
      WriteRow(options, state.requirements[y], high, section);
    }
  }
  if (state.requirement_count == 0) WriteRow(options, "(derived)", high, section);
}

// Keeps a high-level label for the "or below" rows of the section.
int KeepLabel(SystemMatrixState& state, std::string_view label) {
  if (state.labels.count >= kMaxRequirements) return Fail("Error: Too many requirements in a section.\n");
  if (!CopyBounded(label, state.labels.text[state.labels.count], kRequirementMax)) {
    std::fprintf(stderr, "Error: Requirement string length >%d\n", kRequirementMax);
    return 1;
  }
  ++state.labels.count;
  return 0;
}

int CollectHighLevel(TraceOptions& options, const xmlNode* element) {
  SystemMatrixState& state = options.system_matrix;
  const char* section = options.requirements.section;
  ElementText text(element);
  const Candidate candidate{"HL", options.requirements_name, section, options.high_label, options.high_section, false};
  const int found = PairCandidate(candidate, text.c_str(), [&](std::string_view high, bool from_label) {
    // Section numbers standing in for a missing label are not kept, so "or below" rows list labels
    // only.
    if (from_label && KeepLabel(state, high) != 0) return 1;
    WriteHighLevelRows(options, high, section, from_label);
    return 0;
  });
  if (found < 0) return 1;
  // A nonzero total stops FlushSection from writing "(none)" rows.
  state.high_count += found;
  return 0;
}

}  // namespace

int SystemMatrixOpen(TraceOptions& options) {
  options.system_file = CreateMatrixFile(kFileName);
  if (options.system_file == nullptr) return 1;
  options.system_matrix.requirement_count = 0;
  std::fputs(
      "\"System Requirement\",\"High-Level Requirement\",\"Requirements Document Section\",\"Requirements Document "
      "Section Title\"\n",
      options.system_file);
  return 0;
}

int SystemMatrixVisit(TraceOptions& options, xmlNode* element) {
  if (options.system_file == nullptr || !options.requirements.included) return 0;
  // Opening comes before collecting, so an element's own trace blocks already apply to its
  // high-level requirements. The high range is tested afterwards: an element outside it can still
  // open a section.
  if (options.system_range.text == nullptr || Matches(options.system_range, options.requirements.section)) {
    if (OpenSection(options, element) != 0) return 1;
  }
  if (options.high_range.text != nullptr && !Matches(options.high_range, options.requirements.section)) return 0;
  return CollectHighLevel(options, element);
}

// The last section has no successor to flush it, so its pending rows are written here.
void SystemMatrixFinish(TraceOptions& options) {
  if (options.system_file == nullptr) return;
  FlushSection(options);
}

}  // namespace rurirud::utility
