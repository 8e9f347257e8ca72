#include "lockserver/lock_table.h"

#include <algorithm>

namespace rurirud::lockserver {

LockOutcome LockTable::Lock(const std::string& name, HolderId holder, HolderId* owner) {
  auto it = owners_.find(name);
  if (it != owners_.end()) {
    *owner = it->second;
    return it->second == holder ? LockOutcome::AlreadyHeld : LockOutcome::Refused;
  }
  *owner = kNoHolder;
  auto held = held_.find(holder);
  if (held != held_.end() && (held->second.names.size() >= kMaxLocksPerHolder ||
                              held->second.name_bytes + name.size() > kMaxNameBytesPerHolder)) {
    return LockOutcome::OverLimit;
  }
  owners_.emplace(name, holder);
  *owner = holder;
  Held& mine = held_[holder];
  mine.names.insert(name);
  mine.name_bytes += name.size();
  return LockOutcome::Granted;
}

HolderId LockTable::Release(const std::string& name) {
  auto it = owners_.find(name);
  if (it == owners_.end()) return kNoHolder;
  HolderId previous = it->second;
  owners_.erase(it);
  auto held = held_.find(previous);
  if (held != held_.end()) {
    held->second.names.erase(name);
    held->second.name_bytes -= name.size();
    if (held->second.names.empty()) held_.erase(held);
  }
  return previous;
}

std::vector<std::string> LockTable::DropAll(HolderId holder) {
  std::vector<std::string> names;
  auto held = held_.find(holder);
  if (held == held_.end()) return names;
  names.assign(held->second.names.begin(), held->second.names.end());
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
