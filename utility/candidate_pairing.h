// The loop the matrix pairings share: the requirements one candidate element names.
#pragma once

#include <functional>
#include <string_view>

#include "trace_options.h"

namespace rurirud::utility {

// An element whose requirements are paired, and how they are found in its text.
struct Candidate {
  const char* kind;                // "HL" or "LL": starts the element's line on standard output
  const char* document_name;       // the document the element belongs to, as given
  const char* section;             // the element's section number
  const Pattern& label;            // one match per requirement
  const Pattern& section_pattern;  // when no label matches: the section number is the one requirement
  bool stop_after_empty;           // as for MatchCursor
};

// Called for each requirement found: its label, or the section number
// (`from_label` false). Gives 0, or 1 after writing its own error.
using PairRequirement = std::function<int(std::string_view requirement, bool from_label)>;

// Writes "<kind> candidate <document>, section <section>:" and each
// requirement found in `text`, or " (none)", then a line feed, calling `pair`
// after writing each requirement. Gives the number of requirements found, or
// -1 (the line left unfinished) as soon as `pair` fails.
int PairCandidate(const Candidate& candidate, const char* text, const PairRequirement& pair);

}  // namespace rurirud::utility
