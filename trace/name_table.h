// An open-addressing table that numbers names, exact or letter-case-blind, and keeps their bytes together.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rurirud {

// Numbers the distinct names in the order they were first inserted. Each
// new name's bytes are copied into one pool, so that walking every name
// later reads one small array rather than the texts they came from.
// Linear probing over a power-of-two array of (hash, number) slots, grown
// at half full; a lookup touches the slot array, and the name only when
// the hashes agree.
class NameTable {
 public:
  enum class Letters { kExact, kCaseBlind };  // kCaseBlind: "SR1" and "sr1" are one name (ASCII letters)

  explicit NameTable(Letters letters = Letters::kExact) : letters_(letters) {}

  // Room for `names` distinct names without growing.
  void Reserve(size_t names);

  // The number of `name`, or -1.
  int32_t Find(std::string_view name) const;

  // The number of `name`; a new name gets the next number and sets `added`.
  int32_t Insert(std::string_view name, bool& added) { return Insert(name, Hash(name), added); }

  // For callers that hash names while their bytes are at hand and look
  // them up later: the hash of a name, then Insert with it.
  uint32_t Hash(std::string_view name) const;
  int32_t Insert(std::string_view name, uint32_t hash, bool& added);

  // The name numbered `number`, as first inserted; valid until the next insertion.
  std::string_view Name(int32_t number) const {
    const size_t at = static_cast<size_t>(number);
    return std::string_view(pool_.data() + ends_[at], ends_[at + 1] - ends_[at]);
  }
  size_t size() const { return ends_.size() - 1; }

 private:
  struct Slot {
    uint32_t hash = 0;
    int32_t number = -1;  // -1: empty
  };

  bool Same(std::string_view a, std::string_view b) const;
  void Grow(size_t slots);

  Letters letters_;
  std::vector<Slot> slots_;
  std::string pool_;
  // Where each name begins in the pool, and after the last one its end:
  // name k is [ends_[k], ends_[k + 1]).
  std::vector<size_t> ends_{0};
};

}  // namespace rurirud
