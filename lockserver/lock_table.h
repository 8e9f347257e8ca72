// Which connection holds which lock name. Pure bookkeeping, no I/O.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rurirud::lockserver {

using HolderId = std::uint64_t;
constexpr HolderId kNoHolder = 0;  // connection ids start at 1

enum class LockOutcome { Granted, AlreadyHeld, Refused, OverLimit };

// What one connection may hold: far more than any author's program asks for
// (it holds the lock of the one dataset it has open), and little enough that
// a client asking for name after name cannot make the server grow.
constexpr std::size_t kMaxLocksPerHolder = 256;
constexpr std::size_t kMaxNameBytesPerHolder = 64 * 1024;

class LockTable {
 public:
  // Grants `name` to `holder` unless another holder has it (Refused) or
  // `holder` already holds as many locks or name bytes as it may
  // (OverLimit); `*owner` gets the holder of the name afterwards.
  LockOutcome Lock(const std::string& name, HolderId holder, HolderId* owner);
  // Releases `name` whoever holds it; returns the holder it had, or kNoHolder.
  HolderId Release(const std::string& name);
  // Releases every lock of `holder`; returns their names, sorted.
  std::vector<std::string> DropAll(HolderId holder);

  HolderId HolderOf(const std::string& name) const;
  std::size_t size() const { return owners_.size(); }

 private:
  using Owners = std::unordered_map<std::string, HolderId>;
  Owners owners_;
  // Entries of released names, kept to be filled with the next names that
  // are locked: a lock and its release allocate nothing once the server runs.
  std::vector<Owners::node_type> spare_entries_;
  struct Held {
    std::vector<std::string> names;  // at most kMaxLocksPerHolder
    std::size_t name_bytes = 0;
  };
  // A holder's entry stays while it is connected, holding locks or not
  // (DropAll removes it), so that its list is not made again for every lock.
  std::unordered_map<HolderId, Held> held_;
};

}  // namespace rurirud::lockserver
