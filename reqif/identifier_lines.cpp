// The identifiers of a file with the lines they were given on, to find one given twice.
#include "reqif/identifier_lines.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace rurirud::reqif {

// Remembers each identifier with its first line in a linear-probing hash table whose slots point
// into one shared text buffer. Note grows the table before it probes, so a free slot always ends
// the search, and Grow places the slots anew by their stored hashes.
long IdentifierLines::Note(std::string_view id, long line) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const uint64_t hash = std::hash<std::string_view>()(id);
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.line == 0) {
      const long kept = std::clamp<long>(line, 1, std::numeric_limits<int32_t>::max());
      slot = Slot{hash, text_.size(), static_cast<uint32_t>(id.size()), static_cast<int32_t>(kept)};
      text_ += id;
      ++used_;
      return 0;
    }
    if (slot.hash == hash && std::string_view(text_).substr(slot.offset, slot.length) == id) return slot.line;
  }
}

void IdentifierLines::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.line == 0) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].line != 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace rurirud::reqif
