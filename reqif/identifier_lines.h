// The identifiers of a file with the lines they were given on, to find one given twice.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rurirud::reqif {

// A set of identifiers held in one buffer and one open-addressed table, as
// a file gives hundreds of thousands of them and each is looked up once.
class IdentifierLines {
 public:
  // Notes that `id` is given on `line`: 0 when it is new, else the line it
  // was first given on (and it stays noted with that line).
  long Note(std::string_view id, long line);

 private:
  struct Slot {
    uint64_t hash = 0;
    size_t offset = 0;  // in text_
    uint32_t length = 0;
    int32_t line = 0;  // as the parser counts lines; 0 for a free slot
  };
  void Grow();

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  std::string text_;         // every identifier, one after the other
  size_t used_ = 0;
};

}  // namespace rurirud::reqif
