// Compiling the requirement patterns and searching them in item texts.
#pragma once

#include <cstddef>
#include <string_view>

#include "trace_options.h"

namespace rurirud::utility {

// Compiles the patterns that were given, in the order high label, high
// section, high range, low label, low section, low range, trace block,
// system range, verify range. Ends the process with status 1 and names the
// pattern when one does not compile.
void CompilePatterns(TraceOptions& options);

// Frees every compiled pattern.
void FreePatterns(TraceOptions& options);

// True when `pattern` matches anywhere in `text`.
// Whether `pattern` matches somewhere in `text`. A match that fails for
// another reason than finding nothing prints an error naming the pattern and
// the element noted last, and ends the program with status 1.
bool Matches(const Pattern& pattern, const char* text);

// The element (its name, the encoded item title) whose text is matched next.
void NoteItemBeingMatched(const char* element_name);

// Successive, non-overlapping matches of a pattern in a text: after each
// match the search starts again in the rest of the text as a new string, so
// that "^" can match at each restart.
class MatchCursor {
 public:
  // `stop_after_empty`: end the search after an empty match, which would
  // otherwise repeat at the same place for ever. Searches that store their
  // matches keep it off and end at their own limit instead.
  MatchCursor(const Pattern& pattern, const char* text, bool stop_after_empty);

  // The next match, or false when there is none. With `group` set, the
  // pattern's first group of that match is returned in it too.
  bool Next(std::string_view* match, std::string_view* group = nullptr);

 private:
  const Pattern* pattern_;
  const char* rest_;
  std::size_t rest_length_;
  bool stop_after_empty_;
  bool done_ = false;
};

}  // namespace rurirud::utility
