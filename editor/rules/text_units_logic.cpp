/*
 * Converts stored bytes to code points and back, and offers lower-casing and searching on the code
 * points in between. Decoding accepts any byte string and encoding any code point, so neither can
 * fail. LowerText and FindText are used together for searches that ignore case: both texts are
 * lowered first, and the position found also holds in the original. The functions share no state.
 */
#include "editor/rules/text_units_logic.h"

#include <algorithm>
#include <functional>

namespace rurirud {

std::u32string DecodeStoredText(const std::string& bytes) {
  std::u32string out;
  out.reserve(bytes.size());
  const std::size_t n = bytes.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. It rejects overlong forms: 0xE0 0x80
    // 0x80 yields 0, which is below 0x800.
    char32_t minimum = 0;
    if (b >= 0xC2 && b <= 0xDF) {
      length = 2;
      cp = b & 0x1F;
      minimum = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      length = 3;
      cp = b & 0x0F;
      minimum = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      length = 4;
      cp = b & 0x07;
      minimum = 0x10000;
    }
    // A length still 0 means the byte cannot start a sequence. The bound covers a sequence cut off
    // at the end: a final 0xE2 0x82 becomes the two characters U+00E2 and U+0082.
    bool ok = length > 0 && i + length <= n;
    for (int k = 1; ok && k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80)
        ok = false;
      else
        cp = (cp << 6) | (c & 0x3F);
    }
    if (ok && (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
    if (ok) {
      out.push_back(cp);
      i += length;
    } else {
      out.push_back(b);  // the byte as a Latin-1 character
      // Only one byte is consumed after a failure, so a valid sequence starting at the very next
      // byte is still recognised.
      ++i;
    }
  }
  return out;
}

std::string EncodeStoredText(const std::u32string& text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t cp : text) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

char32_t LowerChar(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1 capitals
  if (c >= 0x100 && c <= 0x17F) {                            // Latin Extended-A: pairs of capital and small
    // These stand outside the pairing below, which would turn 0x130 into 0x131 and 0x138 into
    // 0x139.
    if (c == 0x130 || c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // In these two runs the capitals are odd, so 0x139 becomes 0x13A; in the rest of the block
    // they are even, so 0x100 becomes 0x101.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c % 2 == 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;
    return (c % 2 == 0) ? c + 1 : c;
  }
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek capitals
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic capitals
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

std::u32string LowerText(std::u32string text) {
  for (char32_t& c : text) c = LowerChar(c);
  return text;
}

std::size_t FindText(const std::u32string& haystack, const std::u32string& needle, std::size_t from) {
  if (from > haystack.size()) return std::u32string::npos;
  // An empty needle is found at the start position itself, even at the very end of the text.
  if (needle.empty()) return from;
  auto it = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(),
                        std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
  if (it == haystack.end()) return std::u32string::npos;
  return static_cast<std::size_t>(it - haystack.begin());
}

}  // namespace rurirud
