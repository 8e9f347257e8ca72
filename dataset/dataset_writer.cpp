#include "dataset/dataset_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace rurirud {
namespace {

// The longest tag the reader accepts, between "<" and ">".
constexpr size_t kMaxTagLength = 4095;

// Output is assembled in one buffer and handed to stdio in large pieces;
// every hand-over is checked so that a full disk or a size limit is noticed.
// Writers ask for room first and then fill it through a plain pointer.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::FILE* file) : file_(file), bytes_(kSize) {}

  // Room for at least `n` more bytes at the returned pointer.
  char* Room(size_t n) {
    if (bytes_.size() - used_ < n) {
      Flush();
      if (bytes_.size() < n) bytes_.resize(n);
    }
    return bytes_.data() + used_;
  }
  // Marks everything up to `end` (inside the last room) as written.
  void Commit(char* end) { used_ = static_cast<size_t>(end - bytes_.data()); }

  void Put(const char* s, size_t n) {
    char* p = Room(n);
    std::memcpy(p, s, n);
    Commit(p + n);
  }
  void Put(const std::string& s) { Put(s.data(), s.size()); }
  void Put(const char* s) { Put(s, std::strlen(s)); }
  void Put(char c) {
    char* p = Room(1);
    *p = c;
    Commit(p + 1);
  }
  void Spaces(int n) {
    if (n <= 0) return;
    char* p = Room(static_cast<size_t>(n));
    std::memset(p, ' ', static_cast<size_t>(n));
    Commit(p + n);
  }
  // Bytes written so far, flushed or not.
  size_t Total() const { return flushed_ + used_; }
  void Flush() {
    if (used_ != 0 && ok_ && std::fwrite(bytes_.data(), 1, used_, file_) != used_) ok_ = false;
    flushed_ += used_;
    used_ = 0;
  }
  bool ok() const { return ok_; }

 private:
  static constexpr size_t kSize = 1 << 18;
  std::FILE* file_;
  std::vector<char> bytes_;
  size_t used_ = 0;
  size_t flushed_ = 0;
  bool ok_ = true;
};

// How each byte appears in a tag name or attribute value: a space is "_",
// letters, digits and "-" stay, every other byte is "&#N;". Each entry is
// padded to eight bytes so that it is copied in one move.
struct NameEncoding {
  struct Entry {
    char bytes[8];
    unsigned char length;
  };
  Entry entries[256];
  NameEncoding() {
    for (int c = 0; c < 256; ++c) {
      Entry& e = entries[c];
      std::memset(e.bytes, 0, sizeof e.bytes);
      const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
      if (kept || c == ' ') {
        e.bytes[0] = c == ' ' ? '_' : static_cast<char>(c);
        e.length = 1;
      } else {
        e.length = static_cast<unsigned char>(std::snprintf(e.bytes, sizeof e.bytes, "&#%d;", c));
      }
    }
  }
};
const NameEncoding kNameEncoding;

void PutEncodedName(OutputBuffer& out, const std::string& plain) {
  constexpr size_t kLongestReference = 6;  // "&#255;"
  constexpr size_t kSlack = 8;             // each entry is moved whole
  char* p = out.Room(plain.size() * kLongestReference + kSlack);
  for (const char ch : plain) {
    const NameEncoding::Entry& e = kNameEncoding.entries[static_cast<unsigned char>(ch)];
    std::memcpy(p, e.bytes, 8);
    p += e.length;
  }
  out.Commit(p);
}

// Whether `encoded` is what PutEncodedName writes for `plain`.
bool EncodesTo(const std::string& plain, const std::string& encoded) {
  size_t at = 0;
  for (const char ch : plain) {
    const NameEncoding::Entry& e = kNameEncoding.entries[static_cast<unsigned char>(ch)];
    if (encoded.size() - at < e.length || std::memcmp(encoded.data() + at, e.bytes, e.length) != 0) return false;
    at += e.length;
  }
  return at == encoded.size();
}

// Writes the byte at `in` as text: "<", ">" and "&" as entities.
inline char* PutTextByte(char* p, char c) {
  switch (c) {
    case '<':
      std::memcpy(p, "&lt;", 4);
      return p + 4;
    case '>':
      std::memcpy(p, "&gt;", 4);
      return p + 4;
    case '&':
      std::memcpy(p, "&amp;", 5);
      return p + 5;
    default:
      *p = c;
      return p + 1;
  }
}

// The item text with "<", ">" and "&" as entities, every other byte as is.
// Long texts go through in pieces, so the buffer stays small; runs without
// markup bytes are copied sixteen bytes at a time.
void PutText(OutputBuffer& out, const std::string& text) {
  constexpr size_t kPiece = 1 << 16;
  constexpr size_t kLongestEntity = 5;  // "&amp;"
  const char* in = text.data();
  const char* const end = in + text.size();
  while (in < end) {
    const char* const piece_end = in + std::min(kPiece, static_cast<size_t>(end - in));
    char* p = out.Room(static_cast<size_t>(piece_end - in) * kLongestEntity);
#ifdef __SSE2__
    const __m128i less = _mm_set1_epi8('<');
    const __m128i greater = _mm_set1_epi8('>');
    const __m128i ampersand = _mm_set1_epi8('&');
    while (piece_end - in >= 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
      const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, less), _mm_cmpeq_epi8(block, greater)),
                                        _mm_cmpeq_epi8(block, ampersand));
      const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
      if (mask == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), block);
        p += 16;
        in += 16;
        continue;
      }
      const int first = __builtin_ctz(mask);
      std::memcpy(p, in, static_cast<size_t>(first));
      p = PutTextByte(p + first, in[first]);
      in += first + 1;
    }
#endif
    for (; in < piece_end; ++in) p = PutTextByte(p, *in);
    out.Commit(p);
  }
}

char ObjectiveLetter(uint32_t entry) {
  switch (ObjectiveValue(entry)) {
    case 1:
      return 'Y';
    case 2:
      return 'I';
    default:
      return 'N';
  }
}

char CategoryLetter(uint32_t entry) {
  switch (ControlCategory(entry)) {
    case 1:
      return '2';
    case 2:
      return '1';
    default:
      return 'N';
  }
}

// Indentation, the start tag and the text of one item. Gives false when
// the tag is longer than the reader accepts (it is written all the same).
bool PutStart(OutputBuffer& w, int depth, const DataItem& item) {
  w.Spaces(depth);
  w.Put('<');
  const size_t tag_start = w.Total();
  PutEncodedName(w, item.title);
  if (!EncodesTo(item.title, item.type)) {
    w.Put(" TYPE=\"", 7);
    w.Put(item.type);
    w.Put('"');
  }
  w.Put(" HINT=\"", 7);
  PutEncodedName(w, item.hint);
  w.Put('"');
  for (int i = 0; i < kDocumentCount; ++i) {
    if (item.documents[i] != 0) {
      w.Put(' ');
      w.Put(kDocumentKinds[i].file_attribute);
      w.Put("=\"YES\"", 6);
    }
  }
  for (int i = 0; i < kApplicabilityCount; ++i) {
    const uint32_t entry = item.applicability[i];
    if (entry != 0) {
      const char* name = kApplicabilityAttributes[i];
      const char attribute[] = {' ', name[0], name[1], '=', '"', ObjectiveLetter(entry), CategoryLetter(entry), '"'};
      w.Put(attribute, sizeof attribute);
    }
  }
  const bool fits = w.Total() - tag_start <= kMaxTagLength;
  w.Put('>');
  PutText(w, item.text);
  return fits;
}

void PutEnd(OutputBuffer& w, const DataItem& item) {
  w.Put("</", 2);
  PutEncodedName(w, item.title);
  w.Put(">\n", 2);
}

}  // namespace

int WriteItems(int depth, std::FILE* file, const DataItem* item) {
  if (item == nullptr || file == nullptr) return 0;
  OutputBuffer w(file);
  bool all_fit = true;
  // Items whose end tag is still to come, deepest last.
  std::vector<const DataItem*> open;
  const DataItem* current = item;
  int level = depth;
  for (;;) {
    if (!PutStart(w, level, *current)) all_fit = false;
    if (current->child != nullptr) {
      w.Put('\n');
      open.push_back(current);
      current = current->child;
      ++level;
      continue;
    }
    PutEnd(w, *current);
    while (current->next == nullptr && !open.empty()) {
      current = open.back();
      open.pop_back();
      --level;
      w.Spaces(level);
      PutEnd(w, *current);
    }
    if (current->next == nullptr) break;
    current = current->next;
  }
  w.Flush();
  if (!w.ok()) return kWriteFailed;
  return all_fit ? 0 : kWriteTagTooLong;
}

}  // namespace rurirud
