// The identifiers of a file with the lines they were given on, to find one given twice.
#include "reqif/identifier_lines.h"

#include <functional>

namespace rurirud::reqif {

long IdentifierLines::Note(std::string_view id, long line) {
  if ((used_ + 1) * 2 > slots_.size()) Grow();
  const uint64_t hash = std::hash<std::string_view>()(id);
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (!slot.used) {
      slot = Slot{hash, text_.size(), id.size(), line > 0 ? line : 1, true};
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
    if (!slot.used) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].used) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

}  // namespace rurirud::reqif
