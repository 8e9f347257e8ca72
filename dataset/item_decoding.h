// How the reader turns tag names, attribute values and item texts of a
// dataset file back into item fields.
#pragma once

#include <string>

#include "base/byte_class.h"
#include "dataset/data_item.h"

namespace rurirud {

// White space as the file format knows it: space, tab, line feed, vertical
// tab, form feed, carriage return. Bytes above 127 never are.
inline bool IsFormatSpace(char c) { return IsInByteClass(ByteClass::kFormatSpace, c); }

// The first white space in [begin, end), or `end`. Start tags carry long
// attribute values, so this scans a block at a time.
inline const char* FindFormatSpace(const char* begin, const char* end) {
  return FindByteOfClass<ByteClass::kFormatSpace>(begin, end);
}

// A name or attribute value: "_" is a space, "&#N;" one character (N itself
// for 10 and 32..126, "." otherwise).
void DecodeName(const char* begin, const char* end, std::string& out);
inline std::string DecodeName(const std::string& encoded) {
  std::string out;
  DecodeName(encoded.data(), encoded.data() + encoded.size(), out);
  return out;
}

// Both passes over an item's raw text of `length` bytes at `raw`: numeric
// references in place there, then entities and surrounding white space
// into `out`.
void DecodeText(char* raw, size_t length, std::string& out);

// Applies the attribute words of a start tag (everything after the name).
void ApplyAttributes(const char* begin, const char* end, DataItem& item);

// Which allocation of ApplyAttributes ran out of memory last: the reader
// maps a failed allocation to its code with it.
enum class AttributeStep { kNone, kHint, kType };
AttributeStep LastAttributeStep();

}  // namespace rurirud
