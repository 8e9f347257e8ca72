#include "dataset/item_decoding.h"

#include <cstring>

namespace rurirud {
namespace {

AttributeStep g_attribute_step = AttributeStep::kNone;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(const char* begin, const char* end, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(end - begin) != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (Lower(begin[i]) != Lower(word[i])) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(const char* begin, const char* end, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(end - begin) < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (Lower(begin[i]) != Lower(word[i])) return false;
  }
  return true;
}

// Reads "&#" N ";" at `at` the way a scanf "%d" would read N (leading white
// space, an optional sign, at least one digit). Gives the position after
// the ";" or nullptr when there is no such reference.
const char* ScanNameReference(const char* at, const char* end, long& value) {
  const char* p = at + 2;
  while (p < end && IsFormatSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end || !IsDigit(*p)) return nullptr;
  long n = 0;
  while (p < end && IsDigit(*p)) {
    if (n < 100000) n = n * 10 + (*p - '0');  // anything this large is "." anyway
    ++p;
  }
  if (p == end || *p != ';') return nullptr;
  value = negative ? -n : n;
  return p + 1;
}

uint32_t ApplicabilityFrom(const std::string& value) {
  if (value.empty()) return 0;
  uint32_t objective;
  switch (value[0]) {
    case 'Y': objective = 1; break;
    case 'I': objective = 2; break;
    case 'N': objective = 0; break;
    default: return 0;
  }
  if (value.size() < 2) return 0;
  uint32_t category;
  switch (value[1]) {
    case '1': category = 2; break;
    case '2': category = 1; break;
    case 'N': category = 0; break;
    default: return 0;
  }
  return MakeEntry(objective, category);
}

void ApplyAttribute(const char* name_begin, const char* name_end, const char* value_begin,
                    const char* value_end, DataItem& item) {
  if (EqualsIgnoringCase(name_begin, name_end, "TYPE")) {
    g_attribute_step = AttributeStep::kType;
    item.type.assign(value_begin, value_end);
    return;
  }
  if (EqualsIgnoringCase(name_begin, name_end, "HINT")) {
    g_attribute_step = AttributeStep::kHint;
    DecodeName(value_begin, value_end, item.hint);
    return;
  }
  for (int i = 0; i < kApplicabilityCount; ++i) {
    if (EqualsIgnoringCase(name_begin, name_end, kApplicabilityAttributes[i])) {
      std::string decoded;
      DecodeName(value_begin, value_end, decoded);
      item.applicability[i] = ApplicabilityFrom(decoded);
      return;
    }
  }
  for (int i = 0; i < kDocumentCount; ++i) {
    if (EqualsIgnoringCase(name_begin, name_end, kDocumentKinds[i].file_attribute)) {
      std::string decoded;
      DecodeName(value_begin, value_end, decoded);
      item.documents[i] = EqualsIgnoringCase(decoded.data(), decoded.data() + decoded.size(), "YES") ? 1 : 0;
      return;
    }
  }
}

// One word name="value"; malformed words are ignored.
void ApplyWord(const char* begin, const char* end, DataItem& item) {
  const char* equals = static_cast<const char*>(std::memchr(begin, '=', static_cast<size_t>(end - begin)));
  if (equals == nullptr || equals + 1 == end || equals[1] != '"') return;
  const char* value_begin = equals + 2;
  const char* close =
      static_cast<const char*>(std::memchr(value_begin, '"', static_cast<size_t>(end - value_begin)));
  if (close == nullptr) return;
  ApplyAttribute(begin, equals, value_begin, close, item);
}

constexpr int kMaxAttributeWords = 32;

}  // namespace

void DecodeName(const char* begin, const char* end, std::string& out) {
  out.clear();
  for (const char* p = begin; p < end;) {
    if (*p == '_') {
      out.push_back(' ');
      ++p;
      continue;
    }
    if (*p == '&' && p + 1 < end && p[1] == '#') {
      long n = 0;
      if (const char* after = ScanNameReference(p, end, n)) {
        out.push_back((n == 10 || (n >= 32 && n <= 126)) ? static_cast<char>(n) : '.');
        p = after;
        continue;
      }
    }
    out.push_back(*p++);
  }
}

void DecodeText(std::string& raw, std::string& out) {
  // Pass 1, in place (it never lengthens the text): "&#NN;" for 32..99 and
  // "&#NNN;" for 100..126 and 160..255 become that byte.
  const size_t n = raw.size();
  size_t w = 0;
  for (size_t r = 0; r < n;) {
    if (raw[r] == '&' && r + 1 < n && raw[r + 1] == '#') {
      size_t digits = 0;
      int value = 0;
      while (digits < 4 && r + 2 + digits < n && IsDigit(raw[r + 2 + digits])) {
        value = value * 10 + (raw[r + 2 + digits] - '0');
        ++digits;
      }
      const bool closed = r + 2 + digits < n && raw[r + 2 + digits] == ';';
      const bool in_range = (digits == 2 && value >= 32) ||
                            (digits == 3 && ((value >= 100 && value <= 126) || (value >= 160 && value <= 255)));
      if (closed && in_range) {
        raw[w++] = static_cast<char>(static_cast<unsigned char>(value));
        r += 3 + digits;
        continue;
      }
    }
    raw[w++] = raw[r++];
  }
  raw.resize(w);

  // Pass 2: entities for the three markup characters, without the white
  // space around the text.
  out.clear();
  out.reserve(w);
  const char* p = raw.data();
  const char* end = p + w;
  while (p < end && IsFormatSpace(*p)) ++p;
  while (p < end) {
    if (*p == '&') {
      struct Entity {
        const char* spelling;
        char replacement;
      };
      static const Entity kEntities[] = {{"&amp;", '&'}, {"&#38;", '&'}, {"&gt;", '>'},
                                         {"&#62;", '>'}, {"&lt;", '<'},  {"&#60;", '<'}};
      bool replaced = false;
      for (const Entity& entity : kEntities) {
        if (StartsWithIgnoringCase(p, end, entity.spelling)) {
          out.push_back(entity.replacement);
          p += std::strlen(entity.spelling);
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
    }
    out.push_back(*p++);
  }
  size_t keep = out.size();
  while (keep > 0 && IsFormatSpace(out[keep - 1])) --keep;
  out.resize(keep);
}

void ApplyAttributes(const char* begin, const char* end, DataItem& item) {
  g_attribute_step = AttributeStep::kNone;
  int words = 0;
  const char* p = begin;
  while (words < kMaxAttributeWords) {
    while (p < end && IsFormatSpace(*p)) ++p;
    if (p == end) break;
    const char* word_end = p;
    while (word_end < end && !IsFormatSpace(*word_end)) ++word_end;
    ApplyWord(p, word_end, item);
    ++words;
    p = word_end;
  }
  g_attribute_step = AttributeStep::kNone;
}

AttributeStep LastAttributeStep() { return g_attribute_step; }

}  // namespace rurirud
