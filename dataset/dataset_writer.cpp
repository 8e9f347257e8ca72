#include "dataset/dataset_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_class.h"

namespace rurirud {
namespace {

// The longest tag the reader accepts, between "<" and ">".
constexpr size_t kMaxTagLength = 4095;

// Output is assembled in one buffer and handed to stdio in large pieces;
// every hand-over is checked so that a full disk or a size limit is noticed.
// Writers ask for room first and then fill it through a plain pointer.
class OutputBuffer {
 public:
  explicit OutputBuffer(std::FILE* file) : file_(file), bytes_(kSize) { Reset(); }

  // Room for at least `n` more bytes at the returned pointer.
  char* Room(size_t n) {
    if (static_cast<size_t>(limit_ - end_) < n) {
      Flush();
      if (bytes_.size() < n) {
        bytes_.resize(n);
        Reset();
      }
    }
    return end_;
  }
  // Marks everything up to `end` (inside the last room) as written.
  void Commit(char* end) { end_ = end; }
  // The write position: what was written since the last Room is just before it.
  const char* End() const { return end_; }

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
  size_t Total() const { return flushed_ + Used(); }
  void Flush() {
    const size_t used = Used();
    if (used != 0 && ok_ && std::fwrite(bytes_.data(), 1, used, file_) != used) ok_ = false;
    flushed_ += used;
    end_ = bytes_.data();
  }
  bool ok() const { return ok_; }

 private:
  static constexpr size_t kSize = 1 << 18;
  size_t Used() const { return static_cast<size_t>(end_ - bytes_.data()); }
  void Reset() {
    end_ = bytes_.data();
    limit_ = end_ + bytes_.size();
  }
  std::FILE* file_;
  std::vector<char> bytes_;
  char* end_ = nullptr;    // the write position in bytes_
  char* limit_ = nullptr;  // the end of bytes_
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
      const bool kept = !IsInByteClass(ByteClass::kNameEscaped, static_cast<char>(c));
      if (kept) {
        e.bytes[0] = c == ' ' ? '_' : static_cast<char>(c);
        e.length = 1;
      } else {
        e.length = static_cast<unsigned char>(std::snprintf(e.bytes, sizeof e.bytes, "&#%d;", c));
      }
    }
  }
};
const NameEncoding kNameEncoding;

// Writes `plain` encoded and gives the length of what was written, which
// stays in one piece in the buffer until the next Room.
size_t PutEncodedName(OutputBuffer& out, const std::string& plain) {
  constexpr size_t kLongestReference = 6;  // "&#255;"
  constexpr size_t kSlack = 16;            // table entries and blocks are moved whole
  char* const start = out.Room(plain.size() * kLongestReference + kSlack);
  char* p = start;
  const char* in = plain.data();
  const char* const end = in + plain.size();
  while (in < end) {
    // Runs of letters, digits, "-" and spaces are copied, the spaces as "_".
    const char* const run_end = CopyToByteOfClass<ByteClass::kNameEscaped, ' ', '_'>(in, end, p);
    p += run_end - in;
    in = run_end;
    if (in == end) break;
    const NameEncoding::Entry& e = kNameEncoding.entries[static_cast<unsigned char>(*in)];
    std::memcpy(p, e.bytes, 8);
    p += e.length;
    ++in;
  }
  out.Commit(p);
  return static_cast<size_t>(p - start);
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
// markup bytes are copied a block at a time by the byte-class scan.
void PutText(OutputBuffer& out, const std::string& text) {
  constexpr size_t kPiece = 1 << 16;
  constexpr size_t kLongestEntity = 5;  // "&amp;"
  const char* in = text.data();
  const char* const end = in + text.size();
  while (in < end) {
    const char* const piece_end = in + std::min(kPiece, static_cast<size_t>(end - in));
    char* p = out.Room(static_cast<size_t>(piece_end - in) * kLongestEntity);
    while (in < piece_end) {
      // The room holds five bytes for each one, so whole blocks fit.
      const char* const run_end = CopyToByteOfClass<ByteClass::kTextMarkup>(in, piece_end, p);
      p += run_end - in;
      in = run_end;
      if (in < piece_end) p = PutTextByte(p, *in++);
    }
    out.Commit(p);
  }
}

// The letters of an applicability entry, by objective value and by control
// category: 1 is "Y" and 2 is "I"; category 1 is "2" and 2 is "1"; all other
// values are "N".
constexpr char kObjectiveLetters[17] = "NYINNNNNNNNNNNNN";
constexpr char kCategoryLetters[17] = "N21NNNNNNNNNNNNN";

// The document flags as they are written, ` NAME="YES"`, and the start of
// each applicability entry, ` BA="`, padded so that each is moved in one
// piece. Made from the document and applicability tables at first use.
struct FlagAttributes {
  static constexpr size_t kWidth = 16;
  static constexpr size_t kEntryWidth = 8;  // ` BA="Y1"`
  struct Flag {
    char bytes[kWidth];
    size_t length;
  };
  Flag documents[kDocumentCount];
  char entry_starts[kApplicabilityCount][kEntryWidth];
  bool all_fit = true;  // false: some name is too long for its place here
  FlagAttributes() {
    for (int i = 0; i < kDocumentCount; ++i) {
      const std::string attribute = std::string(" ") + kDocumentKinds[i].file_attribute + "=\"YES\"";
      Flag& flag = documents[i];
      std::memset(flag.bytes, 0, kWidth);
      flag.length = attribute.size();
      if (attribute.size() > kWidth) {
        all_fit = false;
      } else {
        std::memcpy(flag.bytes, attribute.data(), attribute.size());
      }
    }
    for (int i = 0; i < kApplicabilityCount; ++i) {
      const char* name = kApplicabilityAttributes[i];
      if (std::strlen(name) != 2) all_fit = false;
      const char start[kEntryWidth] = {' ', name[0], name[0] != 0 ? name[1] : '\0', '=', '"', 0, 0, '"'};
      std::memcpy(entry_starts[i], start, kEntryWidth);
    }
  }
  static const FlagAttributes& Get() {
    static const FlagAttributes table;
    return table;
  }
};

// The document flags and applicability entries that `item` has set. Each
// one is moved whether it is set or not and the write position only moves on
// over the set ones, so that no branch depends on the item.
void PutFlagsAndEntries(OutputBuffer& w, const DataItem& item, const FlagAttributes& table) {
  if (!table.all_fit) {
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
        w.Put(' ');
        w.Put(kApplicabilityAttributes[i]);
        const char value[] = {'=', '"', kObjectiveLetters[ObjectiveValue(entry)],
                              kCategoryLetters[ControlCategory(entry)], '"'};
        w.Put(value, sizeof value);
      }
    }
    return;
  }
  char* p = w.Room(kDocumentCount * FlagAttributes::kWidth + kApplicabilityCount * FlagAttributes::kEntryWidth);
  for (int i = 0; i < kDocumentCount; ++i) {
    const FlagAttributes::Flag& flag = table.documents[i];
    std::memcpy(p, flag.bytes, FlagAttributes::kWidth);
    p += item.documents[i] != 0 ? flag.length : 0;
  }
  for (int i = 0; i < kApplicabilityCount; ++i) {
    const uint32_t entry = item.applicability[i];
    std::memcpy(p, table.entry_starts[i], FlagAttributes::kEntryWidth);
    p[5] = kObjectiveLetters[ObjectiveValue(entry)];
    p[6] = kCategoryLetters[ControlCategory(entry)];
    p += entry != 0 ? FlagAttributes::kEntryWidth : 0;
  }
  w.Commit(p);
}

// What PutStart found out about the item's tag.
struct StartTag {
  bool fits;           // false: longer than the reader accepts (written all the same)
  bool type_is_title;  // the type is the encoded title, so it is the end tag's name too
};

// Indentation, the start tag and the text of one item.
StartTag PutStart(OutputBuffer& w, int depth, const DataItem& item, const FlagAttributes& flags) {
  w.Spaces(depth);
  w.Put('<');
  const size_t tag_start = w.Total();
  const size_t title_length = PutEncodedName(w, item.title);
  // The encoded title is still whole just before the write position.
  const bool type_is_title =
      item.type.size() == title_length && std::memcmp(w.End() - title_length, item.type.data(), title_length) == 0;
  if (!type_is_title) {
    w.Put(" TYPE=\"", 7);
    w.Put(item.type);
    w.Put('"');
  }
  w.Put(" HINT=\"", 7);
  PutEncodedName(w, item.hint);
  w.Put('"');
  PutFlagsAndEntries(w, item, flags);
  const bool fits = w.Total() - tag_start <= kMaxTagLength;
  w.Put('>');
  PutText(w, item.text);
  return {fits, type_is_title};
}

void PutEnd(OutputBuffer& w, const DataItem& item, bool type_is_title) {
  w.Put("</", 2);
  if (type_is_title) {
    w.Put(item.type);
  } else {
    PutEncodedName(w, item.title);
  }
  w.Put(">\n", 2);
}

}  // namespace

int WriteItems(int depth, std::FILE* file, const DataItem* item) {
  if (item == nullptr || file == nullptr) return 0;
  OutputBuffer w(file);
  const FlagAttributes& flags = FlagAttributes::Get();
  bool all_fit = true;
  // Items whose end tag is still to come, deepest last, with whether
  // their type is their end tag's name.
  std::vector<std::pair<const DataItem*, bool>> open;
  const DataItem* current = item;
  int level = depth;
  for (;;) {
    const StartTag start = PutStart(w, level, *current, flags);
    if (!start.fits) all_fit = false;
    if (current->child != nullptr) {
      w.Put('\n');
      open.emplace_back(current, start.type_is_title);
      current = current->child;
      ++level;
      continue;
    }
    PutEnd(w, *current, start.type_is_title);
    while (current->next == nullptr && !open.empty()) {
      current = open.back().first;
      const bool type_is_title = open.back().second;
      open.pop_back();
      --level;
      w.Spaces(level);
      PutEnd(w, *current, type_is_title);
    }
    if (current->next == nullptr) break;
    current = current->next;
  }
  w.Flush();
  if (!w.ok()) return kWriteFailed;
  return all_fit ? 0 : kWriteTagTooLong;
}

}  // namespace rurirud
