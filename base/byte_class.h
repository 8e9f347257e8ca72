// The byte classes that the dataset reader and writer, the document writer
// and the trace reader scan for, in one table, and the one scan that finds the first byte
// of a class, copying what comes before it if asked: sixteen bytes at a time
// with SSE2, byte by byte without it (or when RURIRUD_SCALAR_SCAN forces that
// body, so that it is compiled too).
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__) && !defined(RURIRUD_SCALAR_SCAN)
#define RURIRUD_SSE2_SCAN 1
#include <emmintrin.h>
#endif

namespace rurirud {

enum class ByteClass : int {
  kFormatSpace,   // white space of the dataset format: tab, line feed, vertical tab, form feed, carriage return, space
  kTextMarkup,    // what an item text in a dataset writes as an entity: "&", "<" and ">"
  kNameEscaped,   // what a dataset name writes as "&#N;": all but letters, digits, "-" and space
  kNotPlainText,  // what DocBook plain text does not copy as it is: all but tab and printable ASCII, "&<>" excepted
  kTraceMark,     // what may begin a label or a trace block in an item text: "[" and "<"
  kCount
};

// A class is the bytes in up to six ranges, or with `complement` every byte
// outside them (those from 0x80 on included). Ranges stay below 0x7F, which
// the vector body relies on.
struct ByteRange {
  unsigned char first;
  unsigned char last;
};
struct ByteClassRanges {
  ByteRange ranges[6];
  int count;
  bool complement;
};

inline constexpr ByteClassRanges kByteClassRanges[static_cast<int>(ByteClass::kCount)] = {
    {{{'\t', '\r'}, {' ', ' '}}, 2, false},
    {{{'&', '&'}, {'<', '<'}, {'>', '>'}}, 3, false},
    {{{' ', ' '}, {'-', '-'}, {'0', '9'}, {'A', 'Z'}, {'a', 'z'}}, 5, true},
    {{{'\t', '\t'}, {' ', '%'}, {'\'', ';'}, {'=', '='}, {'?', '~'}}, 5, true},
    {{{'<', '<'}, {'[', '['}}, 2, false},
};

constexpr bool InRanges(const ByteClassRanges& byte_class, int c) {
  bool in = false;
  for (int i = 0; i < byte_class.count; ++i) {
    in = in || (c >= byte_class.ranges[i].first && c <= byte_class.ranges[i].last);
  }
  return in != byte_class.complement;
}

// Bit k of entry c: byte c is in class k.
struct ByteClassTable {
  std::uint8_t bits[256];
  constexpr ByteClassTable() : bits() {
    for (int k = 0; k < static_cast<int>(ByteClass::kCount); ++k) {
      const ByteClassRanges& byte_class = kByteClassRanges[k];
      for (int i = 0; i < byte_class.count; ++i) {
        // A range reaching 0x7F would not survive the signed compares of the vector body.
        if (byte_class.ranges[i].first > byte_class.ranges[i].last || byte_class.ranges[i].last >= 0x7F) {
          throw "byte range out of order or too high";
        }
      }
      for (int c = 0; c < 256; ++c) {
        if (InRanges(byte_class, c)) bits[c] = static_cast<std::uint8_t>(bits[c] | (1u << k));
      }
    }
  }
};
inline constexpr ByteClassTable kByteClassTable{};

constexpr bool IsInByteClass(ByteClass byte_class, char c) {
  return (kByteClassTable.bits[static_cast<unsigned char>(c)] >> static_cast<int>(byte_class) & 1u) != 0;
}

#ifdef RURIRUD_SSE2_SCAN
// 0xFF in the lanes of `block` whose byte lies in `range`. As signed bytes,
// those from 0x80 on are negative and fall outside every range.
inline __m128i LanesInRange(__m128i block, ByteRange range) {
  if (range.first == range.last) return _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(range.first)));
  return _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8(static_cast<char>(range.first - 1))),
                       _mm_cmplt_epi8(block, _mm_set1_epi8(static_cast<char>(range.last + 1))));
}
#endif

// The scan: the first byte of [p, end) in the class, or `end`. With kCopy,
// the bytes before it are copied to `out`, each kFrom as kTo; whole blocks
// are stored, so `out` needs room for them plus sixteen bytes.
template <ByteClass kClass, bool kCopy, char kFrom, char kTo>
inline const char* ScanToByteOfClass(const char* p, const char* end, char* out) {
#ifdef RURIRUD_SSE2_SCAN
  constexpr const ByteClassRanges& byte_class = kByteClassRanges[static_cast<int>(kClass)];
  while (end - p >= 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i in = LanesInRange(block, byte_class.ranges[0]);
    for (int i = 1; i < byte_class.count; ++i) in = _mm_or_si128(in, LanesInRange(block, byte_class.ranges[i]));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(in));
    if (byte_class.complement) mask ^= 0xFFFFu;
    if constexpr (kCopy) {
      if constexpr (kFrom != kTo) {
        const __m128i is_from = _mm_cmpeq_epi8(block, _mm_set1_epi8(kFrom));
        block = _mm_or_si128(_mm_andnot_si128(is_from, block), _mm_and_si128(is_from, _mm_set1_epi8(kTo)));
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
      out += 16;
    }
    if (mask != 0) return p + __builtin_ctz(mask);
    p += 16;
  }
#endif
  for (; p < end && !IsInByteClass(kClass, *p); ++p) {
    if constexpr (kCopy) *out++ = *p == kFrom ? kTo : *p;
  }
  return p;
}

// The first byte of [begin, end) in the class, or `end`.
template <ByteClass kClass>
inline const char* FindByteOfClass(const char* begin, const char* end) {
  return ScanToByteOfClass<kClass, false, '\0', '\0'>(begin, end, nullptr);
}

// Copies [begin, end) up to its first byte of the class to `out`, each kFrom
// as kTo, and gives that byte's place (or `end`); `out` needs room for the
// bytes copied plus sixteen.
template <ByteClass kClass, char kFrom = '\0', char kTo = '\0'>
inline const char* CopyToByteOfClass(const char* begin, const char* end, char* out) {
  return ScanToByteOfClass<kClass, true, kFrom, kTo>(begin, end, out);
}

}  // namespace rurirud
