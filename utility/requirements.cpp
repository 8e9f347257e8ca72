/*
 * Decides whether the current element counts as high-level or low-level, gathers its requirements
 * into a fixed list and prints that list. A writer asks the range checks first, then has
 * CollectRequirements search the element's text for labels, with the section number as fallback.
 * Text enters a list through CopyBounded, which keeps it inside its array.
 */
#include "requirements.h"

#include <cstdio>
#include <cstring>

#include "patterns.h"

namespace rurirud::utility {

const char* RequirementsDisplayName(const TraceOptions& options) {
  return options.combine ? options.combined_name : options.requirements_name;
}

const char* DesignDisplayName(const TraceOptions& options) {
  if (options.combine) return options.combined_name;
  return std::strcmp(options.design_name, "DD") == 0 ? "SDD" : options.design_name;
}

bool IsHighLevelElement(const TraceOptions& options) {
  if (!options.requirements.included) return false;
  // A range that was not given has no compiled pattern, so the null test must come before Matches.
  return options.high_range.text == nullptr || Matches(options.high_range, options.requirements.section);
}

bool IsLowLevelElement(const TraceOptions& options) {
  if (!options.design.included) return false;
  return options.low_range.text == nullptr || Matches(options.low_range, options.design.section);
}

bool CopyBounded(std::string_view text, char* storage, std::size_t capacity) {
  // A text of exactly `capacity` characters fits: 119 characters fill indexes 0 to 118 of a
  // 120-byte entry and the terminator takes index 119.
  if (text.size() > capacity) return false;
  std::memcpy(storage, text.data(), text.size());
  storage[text.size()] = '\0';
  return true;
}

int CollectRequirements(const Pattern& label, const Pattern& section_pattern, const char* section, const char* text,
                        RequirementList& list) {
  list.count = 0;
  // A pattern that matches the empty string repeats its match here; the
  // 500-entry limit ends such a search.
  MatchCursor cursor(label, text, false);
  std::string_view match;
  while (cursor.Next(&match)) {
    if (match.size() > static_cast<std::size_t>(kRequirementMax)) {
      std::fprintf(stderr, "Error: Pattern produces string length >%d\n", kRequirementMax);
      return 1;
    }
    if (list.count >= kMaxRequirements) {
      std::fputs("Error: Too many requirements in a section.\n", stderr);
      return 1;
    }
    CopyBounded(match, list.text[list.count], kRequirementMax);
    ++list.count;
  }
  if (list.count == 0 && Matches(section_pattern, text)) {
    // The result needs no check, as a section number has at most 119 characters, the same limit as
    // a requirement.
    CopyBounded(section, list.text[0], kRequirementMax);
    list.count = 1;
  }
  return 0;
}

void WriteRequirementList(const RequirementList& list) {
  if (list.count == 0) std::fputs(" (none)", stdout);
  for (int i = 0; i < list.count; ++i) std::printf(" %s", list.text[i]);
}

void WriteWord(std::string_view word) {
  std::fputc(' ', stdout);
  std::fwrite(word.data(), 1, word.size(), stdout);
}

}  // namespace rurirud::utility
