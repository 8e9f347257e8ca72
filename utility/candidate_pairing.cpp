// The loop the matrix pairings share: the requirements one candidate element names.
#include "candidate_pairing.h"

#include <cstdio>

#include "patterns.h"
#include "requirements.h"

namespace rurirud::utility {

int PairCandidate(const Candidate& candidate, const char* text, const PairRequirement& pair) {
  std::printf("%s candidate %s, section %s:", candidate.kind, candidate.document_name, candidate.section);
  int found = 0;
  MatchCursor cursor(candidate.label, text, candidate.stop_after_empty);
  std::string_view label;
  while (cursor.Next(&label)) {
    WriteWord(label);
    if (pair(label, true) != 0) return -1;
    ++found;
  }
  if (found == 0) {
    if (Matches(candidate.section_pattern, text)) {
      WriteWord(candidate.section);
      if (pair(candidate.section, false) != 0) return -1;
      found = 1;
    } else {
      std::fputs(" (none)", stdout);
    }
  }
  std::printf("\n");
  return found;
}

}  // namespace rurirud::utility
