// Hashing, probing and growing of the name table.
#include "trace/name_table.h"

namespace rurirud {

namespace {

// Only ASCII letters change, whatever the locale; bytes of multi-byte characters pass through as
// they are.
char Folded(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

// Names that Same takes as equal must hash alike, so both fold letters under the same setting.
uint32_t NameTable::Hash(std::string_view name) const {
  // FNV-1a: names are short, and every byte counts.
  uint32_t hash = 2166136261u;
  if (letters_ == Letters::kExact) {
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  } else {
    for (char c : name) hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 16777619u;
  }
  // The slot is taken from the low bits: mix the high ones in.
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  return hash;
}

bool NameTable::Same(std::string_view a, std::string_view b) const {
  if (a.size() != b.size()) return false;
  if (letters_ == Letters::kExact) {
    // Names are short: a loop beats a call.
    for (size_t k = 0; k < a.size(); ++k) {
      if (a[k] != b[k]) return false;
    }
    return true;
  }
  for (size_t k = 0; k < a.size(); ++k) {
    if (Folded(a[k]) != Folded(b[k])) return false;
  }
  return true;
}

// For 100 names the slots double from 16 to 256, which Insert fills with no growth. The 8 bytes
// per name are only an estimate; longer names make the pool grow.
void NameTable::Reserve(size_t names) {
  ends_.reserve(names + 1);
  pool_.reserve(names * 8);
  size_t slots = 16;
  while (slots < 2 * names) slots *= 2;
  if (slots > slots_.size()) Grow(slots);
}

// `slots` must be a power of two for the mask to work. The stored hashes are reused, and the
// names, being distinct already, need no comparison.
void NameTable::Grow(size_t slots) {
  std::vector<Slot> old(slots, Slot());
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.number < 0) continue;
    size_t at = slot.hash & mask;
    while (slots_[at].number >= 0) at = (at + 1) & mask;
    slots_[at] = slot;
  }
}

int32_t NameTable::Find(std::string_view name) const {
  if (slots_.empty()) return -1;
  const uint32_t hash = Hash(name);
  const size_t mask = slots_.size() - 1;
  // The loop ends because at least half of the slots are empty.
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.number < 0) return -1;
    if (slot.hash == hash && Same(Name(slot.number), name)) return slot.number;
  }
}

int32_t NameTable::Insert(std::string_view name, uint32_t hash, bool& added) {
  added = false;
  // Growing comes before probing, since it moves the slots. With 16 slots, the ninth name gives 18
  // > 16 and doubles them.
  if (2 * (size() + 1) > slots_.size()) Grow(slots_.empty() ? 16 : 2 * slots_.size());
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  for (; slots_[at].number >= 0; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hash == hash && Same(Name(slot.number), name)) return slot.number;
  }
  // The number is the count before this name, so it must be taken before ends_ gets its new entry.
  slots_[at] = Slot{hash, static_cast<int32_t>(size())};
  pool_.append(name.data(), name.size());
  ends_.push_back(pool_.size());
  added = true;
  return slots_[at].number;
}

}  // namespace rurirud
