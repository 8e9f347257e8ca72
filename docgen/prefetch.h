// Asking for memory ahead of its use, for walks over items that lie all
// over the heap.
#pragma once

#include <cstddef>

namespace rurirud {

// Asks for the cache lines of the `bytes` bytes from `address` on.
// Always inlined: a function that only prefetches has no effect the
// compiler must keep, and a call to it may be dropped.
[[gnu::always_inline]] inline void PrefetchBytes(const void* address, size_t bytes) {
  const char* const start = static_cast<const char*>(address);
  for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(start + at);
}

// The first three cache lines of an item (links, title, type, hint, text,
// flags): the fields a walk reads first.
constexpr size_t kItemHead = 192;

}  // namespace rurirud
