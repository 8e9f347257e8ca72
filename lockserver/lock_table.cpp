#include "lockserver/lock_table.h"

#include <algorithm>

namespace {
// Spare entries kept at most, and the longest name whose entry is kept:
// enough for the locks that change hands between two turns of a busy
// server, and never more than about 16 KiB.
constexpr std::size_t kMaxSpareEntries = 64;
constexpr std::size_t kMaxSpareNameCapacity = 255;
}  // namespace

namespace rurirud::lockserver {

LockOutcome LockTable::Lock(const std::string& name, HolderId holder, HolderId* owner) {
  auto it = owners_.find(name);
  if (it != owners_.end()) {
    *owner = it->second;
    return it->second == holder ? LockOutcome::AlreadyHeld : LockOutcome::Refused;
  }
  *owner = kNoHolder;
  Held& mine = held_[holder];
  if (mine.names.size() >= kMaxLocksPerHolder || mine.name_bytes + name.size() > kMaxNameBytesPerHolder) {
    return LockOutcome::OverLimit;
  }
  if (spare_entries_.empty()) {
    owners_.emplace(name, holder);
  } else {
    Owners::node_type entry = std::move(spare_entries_.back());
    spare_entries_.pop_back();
    entry.key() = name;
    entry.mapped() = holder;
    owners_.insert(std::move(entry));
  }
  *owner = holder;
  mine.names.push_back(name);
  mine.name_bytes += name.size();
  return LockOutcome::Granted;
}

HolderId LockTable::Release(const std::string& name) {
  auto it = owners_.find(name);
  if (it == owners_.end()) return kNoHolder;
  HolderId previous = it->second;
  Owners::node_type entry = owners_.extract(it);
  if (spare_entries_.size() < kMaxSpareEntries && entry.key().capacity() <= kMaxSpareNameCapacity) {
    spare_entries_.push_back(std::move(entry));
  }
  auto held = held_.find(previous);
  if (held != held_.end()) {
    std::vector<std::string>& names = held->second.names;
    auto at = std::find(names.begin(), names.end(), name);
    if (at != names.end()) {
      // Order does not matter here (DropAll sorts): move the last name into the gap.
      std::swap(*at, names.back());
      names.pop_back();
      held->second.name_bytes -= name.size();
    }
  }
  return previous;
}

std::vector<std::string> LockTable::DropAll(HolderId holder) {
  std::vector<std::string> names;
  auto held = held_.find(holder);
  if (held == held_.end()) return names;
  names = std::move(held->second.names);
  held_.erase(held);
  for (const auto& name : names) owners_.erase(name);
  std::sort(names.begin(), names.end());
  return names;
}

HolderId LockTable::HolderOf(const std::string& name) const {
  auto it = owners_.find(name);
  return it == owners_.end() ? kNoHolder : it->second;
}

}  // namespace rurirud::lockserver
