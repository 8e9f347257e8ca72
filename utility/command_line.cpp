/*
 * Turns the program's arguments into a TraceOptions record and prints the banner and the usage
 * text. ParseCommandLine fills in defaults, then hands arguments with a leading "-" to ReadOption,
 * which tries its own switches and the table-driven helpers until one accepts; an argument without
 * the dash is the dataset name. Arguments are applied from left to right, so a repeated option
 * with a value keeps the last one, while a second dataset name is an error. The dataset path
 * points into argv, which must therefore outlive the options. Errors and help requests end the
 * process from within the parser, so a normal return means a complete command line.
 */
#include "command_line.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rurirud::utility {
namespace {

// At least one digit is required: "[SR12]" matches, "[SR]" does not. The doubled backslashes reach
// the pattern as single ones and make the brackets literal.
const char kDefaultHighLabel[] = "\\[SR[0-9]+\\]";
const char kDefaultLowLabel[] = "\\[SL[0-9]+\\]";
// The word needs white space or punctuation on both sides, so " shall " and " shall." match but
// "marshalled" does not. A "shall" as the very first or last word of the text does not match
// either, as no character stands beside it.
const char kDefaultSectionPattern[] = "[[:space:][:punct:]]shall[[:space:][:punct:]]";
// Letter case is spelled out, so "<Trace>" matches without --regex-case-insensitive. The captured
// content cannot contain "&", so a block holding "A & B" is no match.
const char kTraceBlockPattern[] = "<[tT][rR][aA][cC][eE]>([^&]*)</[tT][rR][aA][cC][eE]>";

// Each option padded to 25 columns; continuation lines start with 25 spaces.
const char* const kUsageLines[] = {
    "USAGE:",
    "\tRurirud-utility [OPTIONS] DocumentDatabase.xml",
    "The allowed options are:",
    "--combine-srd-sdd        Treat the requirements (SRD) and design (DD) documents",
    "                         as one merged document, as the desktop program does",
    "                         with the same switch. Rows show \"SRD/SDD\".",
    "--delimiter-implement=C  Character that separates implementation references.",
    "                         Default \",\". Stored only; no matrix uses it.",
    "--delimiter-system=C     Character that separates the system requirements inside",
    "                         a <trace>...</trace> block. Default \",\". A space splits",
    "                         at white space; an empty value makes each block one",
    "                         system requirement.",
    "--display                List every element of the dataset, indented by depth,",
    "                         with its section number in each document it belongs to.",
    "--DO-254                 Name the documents HRD, HDRD, HTPR and HRD/HDRD instead",
    "                         of SRD, DD (SDD), SVCP and SRD/SDD.",
    "--help                   Show this text and stop (so does -h).",
    "--high-label-pattern=P   Regular expression that finds the labels of high-level",
    "                         requirements in the requirements document.",
    "                         Default \"\\[SR[0-9]+\\]\".",
    "--high-section-pattern=P Regular expression that makes a requirements section",
    "                         without labels one requirement named by its section",
    "                         number. Default",
    "                         \"[[:space:][:punct:]]shall[[:space:][:punct:]]\".",
    "--high-section-range=P   Regular expression on section numbers: only matching",
    "                         requirements sections hold high-level requirements.",
    "                         Default: every section.",
    "--low-label-pattern=P    Regular expression that finds the labels of low-level",
    "                         requirements in the design document.",
    "                         Default \"\\[SL[0-9]+\\]\".",
    "--low-section-pattern=P  Regular expression that makes a design section without",
    "                         labels one requirement named by its section number.",
    "                         Default",
    "                         \"[[:space:][:punct:]]shall[[:space:][:punct:]]\".",
    "--low-section-range=P    Regular expression on section numbers: only matching",
    "                         design sections hold low-level requirements.",
    "                         Default: every section.",
    "--no-sed                 Do not preprocess the dataset; read the",
    "                         Rurirud-utility.xml an earlier run left in the current",
    "                         directory. The dataset name must still be given.",
    "--regex-basic            Accepted for compatibility; patterns are always read in",
    "                         PCRE syntax, POSIX classes such as [:space:] included.",
    "--regex-case-insensitive Match every pattern without regard to letter case.",
    "--sortable=N             Left-pad every number of a section with zeroes to N",
    "                         digits (N is 2 or 3), so that a spreadsheet does not",
    "                         sort \"10.1\" before \"2.3.4.5\". N is the field width.",
    "--system-section-range=P Regular expression on section numbers: only matching",
    "                         requirements sections start a system section, whose",
    "                         system requirements apply to the following sections.",
    "                         Default: every requirements section starts one.",
    "--trace                  All five matrices below.",
    "--trace-design           High-level to low-level requirements:",
    "                         Rurirud-trace-design.csv",
    "--trace-design-full      High-level to low-level requirements with the section",
    "                         numbers of both sides: Rurirud-trace-design-full.csv",
    "--trace-system           System to high-level requirements:",
    "                         Rurirud-trace-system.csv",
    "--trace-implement        Implementation matrix (left empty):",
    "                         Rurirud-trace-implement.csv",
    "--trace-verify           Requirements to test cases, with uncovered",
    "                         requirements: Rurirud-trace-verify.csv",
    "--verify-section-range=P Regular expression on section numbers: only matching",
    "                         verification sections are test cases. Needed as soon",
    "                         as the dataset has verification (SVCP) elements.",
};

// strncmp stops at the terminating zero, so a text shorter than the prefix is simply no match and
// nothing past its end is read.
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Reads an integer the way a "%d" conversion does (leading white space, a
// sign, digits); false when no digit follows. Out-of-range values come back
// as INT_MIN so that they fail the width check instead of wrapping.
bool ReadInteger(const char* text, int* value) {
  while (std::isspace(static_cast<unsigned char>(*text))) ++text;
  // Looks past the sign only to make sure that a digit follows. Without this check strtol would
  // return 0 for "abc", which could not be told from a real 0.
  const char* digits = text;
  if (*digits == '+' || *digits == '-') ++digits;
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return false;
  // strtol sets errno on failure but does not clear it on success; a leftover ERANGE would turn a
  // good number into INT_MIN.
  errno = 0;
  long parsed = std::strtol(text, nullptr, 10);
  // Where long is wider than int, 4294967298 fits a long but would typically narrow to 2 and pass
  // as a valid width; the range test catches it first.
  if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) parsed = INT_MIN;
  *value = static_cast<int>(parsed);
  // Text after the digits is not examined, as with "%d": "3x" gives 3.
  return true;
}

// Prints the message as it stands, so the caller supplies the line break. As it never returns,
// callers need no return statement after it.
[[noreturn]] void Fail(const char* message) {
  std::fputs(message, stderr);
  std::exit(1);
}

// Sets only the values that differ from an empty record. The range patterns, the switches,
// sortable_width and database_path are not touched, so the caller must pass a record in which they
// are already initialised.
void SetDefaults(TraceOptions& options) {
  options.high_label.text = kDefaultHighLabel;
  options.high_section.text = kDefaultSectionPattern;
  options.low_label.text = kDefaultLowLabel;
  options.low_section.text = kDefaultSectionPattern;
  options.trace_block.text = kTraceBlockPattern;
  options.extended_syntax = true;
  options.system_delimiter = ',';
  options.implement_delimiter = ',';
  options.requirements_name = "SRD";
  options.design_name = "DD";
  options.test_name = "SVCP";
  options.combined_name = "SRD/SDD";
}

// Options that take a pattern: the field refers to the text after "=".
bool ReadPatternOption(TraceOptions& options, const char* arg) {
  // Ties a prefix to the member it fills through a pointer to member, so another pattern option
  // takes just one more table row.
  struct Entry {
    const char* prefix;
    Pattern TraceOptions::*field;
  };
  static const Entry kEntries[] = {
      {"--high-label-pattern=", &TraceOptions::high_label},   {"--high-section-pattern=", &TraceOptions::high_section},
      {"--high-section-range=", &TraceOptions::high_range},   {"--low-label-pattern=", &TraceOptions::low_label},
      {"--low-section-pattern=", &TraceOptions::low_section}, {"--low-section-range=", &TraceOptions::low_range},
  };
  // The prefixes include the "=", so none of them is the start of another and the table order does
  // not matter. "--low-section-range=^3" stores "^3"; nothing after the "=" stores an empty
  // pattern.
  for (const Entry& entry : kEntries) {
    if (StartsWith(arg, entry.prefix)) {
      (options.*entry.field).text = arg + std::strlen(entry.prefix);
      return true;
    }
  }
  return false;
}

bool ReadFlagOption(TraceOptions& options, const char* arg) {
  struct Entry {
    const char* name;
    bool TraceOptions::*field;
  };
  static const Entry kEntries[] = {
      {"--no-sed", &TraceOptions::no_sed},
      {"--regex-case-insensitive", &TraceOptions::case_insensitive},
      {"--regex-basic", &TraceOptions::basic_syntax},
  };
  // Compares the whole argument, so "--no-sed=1" is not taken for "--no-sed" and ends up as an
  // unknown switch.
  for (const Entry& entry : kEntries) {
    if (std::strcmp(arg, entry.name) == 0) {
      options.*entry.field = true;
      return true;
    }
  }
  return false;
}

// Handles the switches for single matrices. They add up: each call sets one flag and clears none,
// so several can be given together. A prefix test would not do here, because "--trace-design" also
// starts "--trace-design-full".
bool ReadTraceSwitch(TraceOptions& options, const char* arg) {
  struct Entry {
    const char* name;
    bool TraceOptions::*field;
  };
  static const Entry kEntries[] = {
      {"--trace-design", &TraceOptions::trace_design}, {"--trace-design-full", &TraceOptions::trace_design_full},
      {"--trace-system", &TraceOptions::trace_system}, {"--trace-implement", &TraceOptions::trace_implement},
      {"--trace-verify", &TraceOptions::trace_verify},
  };
  for (const Entry& entry : kEntries) {
    if (std::strcmp(arg, entry.name) == 0) {
      options.*entry.field = true;
      return true;
    }
  }
  return false;
}

// Applies one argument that begins with "-"; false when it matches no option.
bool ReadOption(TraceOptions& options, const char* arg) {
  // The usage asked for is no mistake: status 0, unlike the usage after one.
  if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
    WriteUsage();
    std::exit(0);
  }
  // Replaces the four names together, so that the labels of one run never mix the two sets. The
  // defaults are already in place at this point and would otherwise overwrite them.
  if (std::strcmp(arg, "--DO-254") == 0) {
    options.requirements_name = "HRD";
    options.design_name = "HDRD";
    options.test_name = "HTPR";
    options.combined_name = "HRD/HDRD";
    return true;
  }
  // Sets the same five flags as the table in ReadTraceSwitch; a new matrix has to be added in both
  // places to be part of --trace.
  if (std::strcmp(arg, "--trace") == 0) {
    options.trace_design = options.trace_design_full = options.trace_system = true;
    options.trace_implement = options.trace_verify = true;
    return true;
  }
  static const char kSortable[] = "--sortable=";
  int width = 0;
  // Without a number, as in "--sortable=x", the condition fails and the argument falls through to
  // the unknown-switch error. "--sortable=4" is read as a number and gets the message about N
  // instead.
  if (StartsWith(arg, kSortable) && ReadInteger(arg + std::strlen(kSortable), &width)) {
    if (width != 2 && width != 3) Fail("Error: For --sortable=N, N must be 2 or 3.\n");
    options.sortable_width = width;
    return true;
  }
  if (std::strcmp(arg, "--combine-srd-sdd") == 0) {
    options.combine = true;
    return true;
  }
  // An empty value leaves the terminating zero character as the delimiter.
  if (StartsWith(arg, "--delimiter-implement=")) {
    // Only the first character after the "=" is kept: "--delimiter-implement=;," stores ";".
    options.implement_delimiter = arg[std::strlen("--delimiter-implement=")];
    return true;
  }
  if (StartsWith(arg, "--delimiter-system=")) {
    options.system_delimiter = arg[std::strlen("--delimiter-system=")];
    return true;
  }
  if (std::strcmp(arg, "--display") == 0) {
    options.display = true;
    return true;
  }
  if (ReadPatternOption(options, arg)) return true;
  if (ReadFlagOption(options, arg)) return true;
  if (StartsWith(arg, "--system-section-range=")) {
    options.system_range.text = arg + std::strlen("--system-section-range=");
    return true;
  }
  if (ReadTraceSwitch(options, arg)) return true;
  if (StartsWith(arg, "--verify-section-range=")) {
    options.verify_range.text = arg + std::strlen("--verify-section-range=");
    return true;
  }
  return false;
}

}  // namespace

// Goes to standard error, which keeps standard output free for the usage and the display list. The
// text changes with the time of compilation, and the tests remove exactly two lines before they
// compare, so the number of lines must stay at two.
void WriteBanner() {
  std::fputs("Rurirud-utility, build " __DATE__ ", " __TIME__ "\n", stderr);
  std::fputs("Writes traceability matrices of a project dataset as CSV files.\n", stderr);
}

void WriteUsage() {
  for (const char* line : kUsageLines) std::printf("%s\n", line);
}

// The defaults must be set before the loop, or they would undo what the arguments chose. With no
// arguments the loop does nothing and the missing dataset name is reported.
void ParseCommandLine(TraceOptions& options, int argc, char** argv) {
  SetDefaults(options);
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    // An empty argument has the terminating zero here, not "-", so it counts as a dataset name.
    if (arg[0] != '-') {
      if (options.database_path != nullptr) {
        std::fprintf(stderr, "Error: Database name defined twice (\"%s\" and \"%s\")\n", options.database_path, arg);
        std::exit(1);
      }
      options.database_path = arg;
      continue;
    }
    if (!ReadOption(options, arg)) {
      std::fprintf(stderr, "Error: Unknown command-line switch \"%s\"\n", arg);
      std::exit(1);
    }
  }
  if (options.database_path == nullptr) Fail("Error: No database name was specified.\n");
  // SetDefaults turned extended_syntax on, so on return the two syntax flags are always opposites,
  // wherever --regex-basic stood.
  if (options.basic_syntax) options.extended_syntax = false;
}

}  // namespace rurirud::utility
