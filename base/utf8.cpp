// UTF-8 sequences in item texts, whose other bytes are Latin-1 characters.
#include "base/utf8.h"

namespace rurirud {

// Gives the length of the sequence starting at `at`, or 0 when the bytes there do not form one.
// The index must lie inside the string.
size_t Utf8SequenceLength(const std::string& s, size_t at) {
  // Plain char may be signed, which would make the comparison below wrong for bytes from 0x80 up.
  const unsigned char first = static_cast<unsigned char>(s[at]);
  if (first < 0x80) return 1;
  size_t length = 0;
  if ((first & 0xE0) == 0xC0)
    length = 2;
  else if ((first & 0xF0) == 0xE0)
    length = 3;
  else if ((first & 0xF8) == 0xF0)
    length = 4;
  else
    return 0;
  if (at + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    // Each following byte must look like 10xxxxxx. E9 followed by "te" announces three bytes, but
    // 't' is 0x74, so the result is 0 and E9 counts as Latin-1.
    if ((static_cast<unsigned char>(s[at + i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::string Latin1BytesToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t at = 0; at < bytes.size();) {
    const size_t length = Utf8SequenceLength(bytes, at);
    if (length > 0) {
      out.append(bytes, at, length);
      at += length;
      continue;
    }
    // A lone byte is 0x80 or higher here and becomes two: E9 gives C0|3 = C3 and 80|29 = A9.
    const unsigned char byte = static_cast<unsigned char>(bytes[at++]);
    out += static_cast<char>(0xC0 | (byte >> 6));
    out += static_cast<char>(0x80 | (byte & 0x3F));
  }
  return out;
}

}  // namespace rurirud
