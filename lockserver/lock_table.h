// Which connection holds which lock name. Pure bookkeeping, no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rurirud::lockserver {

using HolderId = std::uint64_t;
constexpr HolderId kNoHolder = 0;  // connection ids start at 1

enum class LockOutcome { Granted, AlreadyHeld, Refused };

class LockTable {
 public:
  // Grants `name` to `holder` unless another holder has it; `*owner` gets
  // the holder of the name afterwards.
  LockOutcome Lock(const std::string& name, HolderId holder, HolderId* owner);
  // Releases `name` whoever holds it; returns the holder it had, or kNoHolder.
  HolderId Release(const std::string& name);
  // Releases every lock of `holder`; returns their names, sorted.
  std::vector<std::string> DropAll(HolderId holder);

  HolderId HolderOf(const std::string& name) const;
  std::size_t size() const { return owners_.size(); }

 private:
  std::unordered_map<std::string, HolderId> owners_;
  std::unordered_map<HolderId, std::unordered_set<std::string>> held_;
};

}  // namespace rurirud::lockserver
