#include "lockserver/lock_table.h"

#include <algorithm>

namespace rurirud::lockserver {

LockOutcome LockTable::Lock(const std::string& name, HolderId holder, HolderId* owner) {
  auto [it, inserted] = owners_.try_emplace(name, holder);
  *owner = it->second;
  if (inserted) {
    held_[holder].insert(name);
    return LockOutcome::Granted;
  }
  return it->second == holder ? LockOutcome::AlreadyHeld : LockOutcome::Refused;
}

HolderId LockTable::Release(const std::string& name) {
  auto it = owners_.find(name);
  if (it == owners_.end()) return kNoHolder;
  HolderId previous = it->second;
  owners_.erase(it);
  auto held = held_.find(previous);
  if (held != held_.end()) {
    held->second.erase(name);
    if (held->second.empty()) held_.erase(held);
  }
  return previous;
}

std::vector<std::string> LockTable::DropAll(HolderId holder) {
  std::vector<std::string> names;
  auto held = held_.find(holder);
  if (held == held_.end()) return names;
  names.assign(held->second.begin(), held->second.end());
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
