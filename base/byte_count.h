// Counting the bytes of one value in a range: sixteen at a time with SSE2, byte by byte without it.
#pragma once

#include <cstddef>

#include "base/byte_class.h"  // RURIRUD_SSE2_SCAN

namespace rurirud {

// How many bytes of [begin, end) are `byte`.
inline size_t CountByte(const char* begin, const char* end, char byte) {
  size_t count = 0;
  const char* p = begin;
#ifdef RURIRUD_SSE2_SCAN
  const __m128i wanted = _mm_set1_epi8(byte);
  while (end - p >= 16) {
    // Each lane counts its matches down from 0 for at most 255 blocks,
    // then the lanes are summed.
    __m128i lanes = _mm_setzero_si128();
    for (int block = 0; block < 255 && end - p >= 16; ++block, p += 16) {
      lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), wanted));
    }
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
  }
#endif
  for (; p < end; ++p) count += *p == byte ? 1 : 0;
  return count;
}

}  // namespace rurirud
