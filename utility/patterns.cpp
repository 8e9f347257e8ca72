#include "patterns.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace rurirud::utility {
namespace {

void Compile(Pattern& pattern, int flags) {
  if (pattern.text == nullptr) return;
  if (regcomp(&pattern.compiled, pattern.text, flags) != 0) {
    std::fprintf(stderr, "Compilation of regular expression \"%s\" failed\n", pattern.text);
    std::exit(1);
  }
  pattern.is_compiled = true;
}

// The element whose text is being matched, for the message of a failed match.
std::string g_item_being_matched;

// One search in text[0, length). REG_STARTEND spares the library a strlen of
// the rest on every call; with offsets 0 and length the subject is exactly
// the rest as a string of its own. A search that fails for another reason
// than finding nothing (the match limit, no memory) would make a requirement
// silently vanish from a matrix: it ends the program instead.
bool SearchOnce(const Pattern& pattern, const char* text, std::size_t length, regmatch_t* slots, int count) {
  slots[0].rm_so = 0;
  slots[0].rm_eo = static_cast<regoff_t>(length);
  const int result = regexec(&pattern.compiled, text, static_cast<std::size_t>(count), slots, REG_STARTEND);
  if (result == 0) return true;
  if (result == REG_NOMATCH) return false;
  char reason[256];
  if (result == REG_ESPACE) {
    std::snprintf(reason, sizeof reason, "the search reached the matching library's limit of steps or of memory");
  } else {
    regerror(result, &pattern.compiled, reason, sizeof reason);
  }
  std::fprintf(stderr, "Error: Matching regular expression \"%s\" failed in the text of <%s>: %s\n", pattern.text,
               g_item_being_matched.c_str(), reason);
  std::exit(1);
}

}  // namespace

void CompilePatterns(TraceOptions& options) {
  int flags = REG_NEWLINE;
  if (options.case_insensitive) flags |= REG_ICASE;
  if (options.extended_syntax) flags |= REG_EXTENDED;
  Pattern* const order[] = {&options.high_label,  &options.high_section, &options.high_range,
                            &options.low_label,   &options.low_section,  &options.low_range,
                            &options.trace_block, &options.system_range, &options.verify_range};
  for (Pattern* pattern : order) Compile(*pattern, flags);
}

void FreePatterns(TraceOptions& options) {
  Pattern* const all[] = {&options.high_label,   &options.high_section, &options.high_range,
                          &options.low_label,    &options.low_section,  &options.low_range,
                          &options.verify_range, &options.system_range, &options.trace_block};
  for (Pattern* pattern : all) {
    if (pattern->is_compiled) regfree(&pattern->compiled);
    pattern->is_compiled = false;
  }
}

void NoteItemBeingMatched(const char* element_name) { g_item_being_matched = element_name ? element_name : ""; }

bool Matches(const Pattern& pattern, const char* text) {
  regmatch_t slot[1];
  return SearchOnce(pattern, text, std::strlen(text), slot, 1);
}

MatchCursor::MatchCursor(const Pattern& pattern, const char* text, bool stop_after_empty)
    : pattern_(&pattern), rest_(text), rest_length_(std::strlen(text)), stop_after_empty_(stop_after_empty) {}

bool MatchCursor::Next(std::string_view* match, std::string_view* group) {
  if (done_) return false;
  regmatch_t slots[2];
  if (!SearchOnce(*pattern_, rest_, rest_length_, slots, group ? 2 : 1)) {
    done_ = true;
    return false;
  }
  std::size_t start = static_cast<std::size_t>(slots[0].rm_so);
  std::size_t end = static_cast<std::size_t>(slots[0].rm_eo);
  *match = std::string_view(rest_ + start, end - start);
  if (group) {
    if (slots[1].rm_so < 0) {
      *group = std::string_view();
    } else {
      *group = std::string_view(rest_ + slots[1].rm_so, static_cast<std::size_t>(slots[1].rm_eo - slots[1].rm_so));
    }
  }
  if (start == end && stop_after_empty_) done_ = true;
  rest_ += end;
  rest_length_ -= end;
  return true;
}

}  // namespace rurirud::utility
