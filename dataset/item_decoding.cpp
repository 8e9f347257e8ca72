#include "dataset/item_decoding.h"

#include <cstdint>
#include <cstring>

#include "base/ascii.h"

namespace rurirud {
namespace {

AttributeStep g_attribute_step = AttributeStep::kNone;

bool EqualsIgnoringCase(const char* begin, const char* end, const char* word) {
  const size_t n = std::strlen(word);
  if (static_cast<size_t>(end - begin) != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (AsciiLower(begin[i]) != AsciiLower(word[i])) return false;
  }
  return true;
}

bool StartsWithIgnoringCase(const char* begin, const char* end, const char* word, size_t n) {
  if (static_cast<size_t>(end - begin) < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (AsciiLower(begin[i]) != AsciiLower(word[i])) return false;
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
  if (p == end || !IsAsciiDigit(*p)) return nullptr;
  long n = 0;
  while (p < end && IsAsciiDigit(*p)) {
    if (n < 100000) n = n * 10 + (*p - '0');  // anything this large is "." anyway
    ++p;
  }
  if (p == end || *p != ';') return nullptr;
  value = negative ? -n : n;
  return p + 1;
}

uint32_t ApplicabilityFrom(const char* value, size_t size) {
  if (size == 0) return 0;
  uint32_t objective;
  switch (value[0]) {
    case 'Y':
      objective = 1;
      break;
    case 'I':
      objective = 2;
      break;
    case 'N':
      objective = 0;
      break;
    default:
      return 0;
  }
  if (size < 2) return 0;
  uint32_t category;
  switch (value[1]) {
    case '1':
      category = 2;
      break;
    case '2':
      category = 1;
      break;
    case 'N':
      category = 0;
      break;
    default:
      return 0;
  }
  return MakeEntry(objective, category);
}

// The attribute names a start tag may carry. Each is looked up by a key made
// of its length and its bytes in upper case: a name has at most four.
enum class AttributeKind { kType, kHint, kApplicability, kDocument };
struct KnownAttribute {
  uint64_t key;
  AttributeKind kind;
  int index;
};

constexpr size_t kLongestName = 4;

uint64_t AttributeKey(const char* name, size_t n) {
  uint64_t key = n;
  for (size_t i = 0; i < n; ++i) key |= uint64_t{static_cast<unsigned char>(AsciiUpper(name[i]))} << (8 * (i + 1));
  return key;
}

// The known names in a table of slots found by a hash of the key (open
// addressing, a quarter full): a lookup mostly reads one slot.
constexpr int kSlotBits = 7;
struct AttributeTable {
  KnownAttribute slots[1 << kSlotBits];
  bool used[1 << kSlotBits];
};

size_t SlotOf(uint64_t key) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)); }
size_t NextSlot(size_t slot) { return (slot + 1) & ((size_t{1} << kSlotBits) - 1); }

const AttributeTable& KnownAttributes() {
  static const AttributeTable table = [] {
    AttributeTable t{};
    const auto add = [&t](const char* name, AttributeKind kind, int index) {
      const uint64_t key = AttributeKey(name, std::strlen(name));
      size_t slot = SlotOf(key);
      while (t.used[slot]) slot = NextSlot(slot);
      t.slots[slot] = {key, kind, index};
      t.used[slot] = true;
    };
    add("TYPE", AttributeKind::kType, 0);
    add("HINT", AttributeKind::kHint, 0);
    for (int i = 0; i < kApplicabilityCount; ++i) add(kApplicabilityAttributes[i], AttributeKind::kApplicability, i);
    for (int i = 0; i < kDocumentCount; ++i) add(kDocumentKinds[i].file_attribute, AttributeKind::kDocument, i);
    return t;
  }();
  return table;
}

const KnownAttribute* FindAttribute(const char* begin, const char* end) {
  const size_t n = static_cast<size_t>(end - begin);
  if (n == 0 || n > kLongestName) return nullptr;
  const uint64_t key = AttributeKey(begin, n);
  const AttributeTable& known = KnownAttributes();
  for (size_t slot = SlotOf(key); known.used[slot]; slot = NextSlot(slot)) {
    if (known.slots[slot].key == key) return &known.slots[slot];
  }
  return nullptr;
}

// Whether a name or value holds anything DecodeName would change.
bool NeedsDecoding(const char* begin, const char* end) {
  for (const char* p = begin; p < end; ++p) {
    if (*p == '_' || *p == '&') return true;
  }
  return false;
}

void ApplyAttribute(const char* name_begin, const char* name_end, const char* value_begin, const char* value_end,
                    DataItem& item) {
  const KnownAttribute* known = FindAttribute(name_begin, name_end);
  if (known == nullptr) return;
  switch (known->kind) {
    case AttributeKind::kType:
      g_attribute_step = AttributeStep::kType;
      item.type.assign(value_begin, value_end);
      return;
    case AttributeKind::kHint:
      g_attribute_step = AttributeStep::kHint;
      DecodeName(value_begin, value_end, item.hint);
      return;
    case AttributeKind::kApplicability:
    case AttributeKind::kDocument: {
      // Values are short words such as "YES" or "Y1", which decode to
      // themselves unless they hold "_" or "&".
      const char* value = value_begin;
      size_t size = static_cast<size_t>(value_end - value_begin);
      thread_local std::string decoded;
      if (NeedsDecoding(value_begin, value_end)) {
        DecodeName(value_begin, value_end, decoded);
        value = decoded.data();
        size = decoded.size();
      }
      if (known->kind == AttributeKind::kApplicability) {
        item.applicability[known->index] = ApplicabilityFrom(value, size);
      } else {
        item.documents[known->index] = EqualsIgnoringCase(value, value + size, "YES");
      }
      return;
    }
  }
}

// One word name="value"; malformed words are ignored.
void ApplyWord(const char* begin, const char* end, DataItem& item) {
  // Names are a few bytes long: a plain loop finds the "=" sooner than a call.
  const char* equals = begin;
  while (equals < end && *equals != '=') ++equals;
  if (equals == end || equals + 1 == end || equals[1] != '"') return;
  const char* value_begin = equals + 2;
  // Most values are short words: the first bytes are looked at in a loop,
  // the rest of a long one by memchr.
  const char* close = value_begin;
  const char* short_end = end - value_begin > 8 ? value_begin + 8 : end;
  while (close < short_end && *close != '"') ++close;
  if (close == short_end && close != end) {
    close = static_cast<const char*>(std::memchr(close, '"', static_cast<size_t>(end - close)));
  }
  if (close == nullptr || close == end) return;
  ApplyAttribute(begin, equals, value_begin, close, item);
}

constexpr int kMaxAttributeWords = 32;

}  // namespace

void DecodeName(const char* begin, const char* end, std::string& out) {
  // Decoding never lengthens a name: write through a pointer, then cut.
  out.resize(static_cast<size_t>(end - begin));
  char* o = &out[0];
  for (const char* p = begin; p < end;) {
    const char c = *p;
    if (c == '_') {
      *o++ = ' ';
      ++p;
      continue;
    }
    if (c == '&' && p + 1 < end && p[1] == '#') {
      long n = 0;
      if (const char* after = ScanNameReference(p, end, n)) {
        *o++ = (n == 10 || (n >= 32 && n <= 126)) ? static_cast<char>(n) : '.';
        p = after;
        continue;
      }
    }
    *o++ = c;
    ++p;
  }
  out.resize(static_cast<size_t>(o - out.data()));
}

namespace {

// Pass 1, in place (it never lengthens the text): "&#NN;" for 32..99 and
// "&#NNN;" for 100..126 and 160..255 become that byte; scanning goes on
// after the byte. Gives the length of what is left.
size_t DecodeNumericReferences(char* const data, const size_t n) {
  const void* first = std::memchr(data, '&', n);
  if (first == nullptr) return n;
  size_t r = static_cast<size_t>(static_cast<const char*>(first) - data);
  size_t w = r;
  while (r < n) {
    // Here data[r] is "&".
    bool replaced = false;
    if (r + 1 < n && data[r + 1] == '#') {
      size_t digits = 0;
      int value = 0;
      while (digits < 4 && r + 2 + digits < n && IsAsciiDigit(data[r + 2 + digits])) {
        value = value * 10 + (data[r + 2 + digits] - '0');
        ++digits;
      }
      const bool closed = r + 2 + digits < n && data[r + 2 + digits] == ';';
      const bool in_range = (digits == 2 && value >= 32) ||
                            (digits == 3 && ((value >= 100 && value <= 126) || (value >= 160 && value <= 255)));
      if (closed && in_range) {
        data[w++] = static_cast<char>(static_cast<unsigned char>(value));
        r += 3 + digits;
        replaced = true;
      }
    }
    if (!replaced) data[w++] = data[r++];
    // Copy the run up to the next "&".
    const void* next = std::memchr(data + r, '&', n - r);
    const size_t run = (next ? static_cast<size_t>(static_cast<const char*>(next) - data) : n) - r;
    if (w != r) std::memmove(data + w, data + r, run);
    w += run;
    r += run;
  }
  return w;
}

}  // namespace

void DecodeText(char* raw, size_t length, std::string& out) {
  length = DecodeNumericReferences(raw, length);

  // Pass 2: entities for the three markup characters, without the white
  // space around the text. The entities never make white space, so the
  // trailing white space can be cut before them.
  const char* p = raw;
  const char* end = p + length;
  while (p < end && IsFormatSpace(*p)) ++p;
  while (end > p && IsFormatSpace(end[-1])) --end;
  out.clear();
  const void* amp = std::memchr(p, '&', static_cast<size_t>(end - p));
  if (amp == nullptr) {
    out.assign(p, end);
    return;
  }
  out.reserve(static_cast<size_t>(end - p));
  struct Entity {
    const char* spelling;
    size_t length;
    char replacement;
  };
  static const Entity kEntities[] = {{"&amp;", 5, '&'}, {"&#38;", 5, '&'}, {"&gt;", 4, '>'},
                                     {"&#62;", 5, '>'}, {"&lt;", 4, '<'},  {"&#60;", 5, '<'}};
  while (amp != nullptr) {
    const char* at = static_cast<const char*>(amp);
    out.append(p, at);
    p = at;
    bool replaced = false;
    for (const Entity& entity : kEntities) {
      if (StartsWithIgnoringCase(p, end, entity.spelling, entity.length)) {
        out.push_back(entity.replacement);
        p += entity.length;
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(*p++);
    amp = std::memchr(p, '&', static_cast<size_t>(end - p));
  }
  out.append(p, end);
}

void ApplyAttributes(const char* begin, const char* end, DataItem& item) {
  g_attribute_step = AttributeStep::kNone;
  int words = 0;
  const char* p = begin;
  while (words < kMaxAttributeWords) {
    while (p < end && IsFormatSpace(*p)) ++p;
    if (p == end) break;
    const char* word_end = FindFormatSpace(p, end);
    ApplyWord(p, word_end, item);
    ++words;
    p = word_end;
  }
  g_attribute_step = AttributeStep::kNone;
}

AttributeStep LastAttributeStep() { return g_attribute_step; }

}  // namespace rurirud
