#include "dataset/dataset_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

namespace rurirud {
namespace {

// Output is collected in a chunk and handed to stdio in large pieces; every
// hand-over is checked so that a full disk or a size limit is noticed.
class ChunkWriter {
 public:
  explicit ChunkWriter(std::FILE* file) : file_(file) { chunk_.reserve(kChunk + 4096); }
  void Put(char c) { chunk_.push_back(c); }
  void Put(const std::string& s) { chunk_.append(s); }
  void Put(const char* s) { chunk_.append(s); }
  void Put(const char* s, size_t n) { chunk_.append(s, n); }
  void Spaces(int n) { if (n > 0) chunk_.append(static_cast<size_t>(n), ' '); }
  void MaybeFlush() { if (chunk_.size() >= kChunk) Flush(); }
  void Flush() {
    if (!chunk_.empty() && ok_) {
      if (std::fwrite(chunk_.data(), 1, chunk_.size(), file_) != chunk_.size()) ok_ = false;
    }
    chunk_.clear();
  }
  bool ok() const { return ok_; }

 private:
  static constexpr size_t kChunk = 1 << 16;
  std::FILE* file_;
  std::string chunk_;
  bool ok_ = true;
};

bool KeptAsIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// A title or hint as it appears in a tag name or attribute value.
void EncodeName(const std::string& plain, std::string& out) {
  out.clear();
  for (unsigned char c : plain) {
    if (c == ' ') {
      out.push_back('_');
    } else if (KeptAsIs(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      char ref[8];
      std::snprintf(ref, sizeof ref, "&#%u;", static_cast<unsigned>(c));
      out.append(ref);
    }
  }
}

void PutText(ChunkWriter& w, const std::string& text) {
  const char* bytes = text.data();
  const size_t n = text.size();
  size_t run = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = bytes[i];
    if (c == '<' || c == '>' || c == '&') {
      w.Put(bytes + run, i - run);
      w.Put(c == '<' ? "&lt;" : c == '>' ? "&gt;" : "&amp;");
      run = i + 1;
      w.MaybeFlush();
    }
  }
  w.Put(bytes + run, n - run);
}

char ObjectiveLetter(uint32_t entry) {
  switch (ObjectiveValue(entry)) {
    case 1: return 'Y';
    case 2: return 'I';
    default: return 'N';
  }
}

char CategoryLetter(uint32_t entry) {
  switch (ControlCategory(entry)) {
    case 1: return '2';
    case 2: return '1';
    default: return 'N';
  }
}

// Indentation, the start tag and the text of one item.
void PutStart(ChunkWriter& w, int depth, const DataItem& item, std::string& encoded_title,
              std::string& scratch) {
  w.Spaces(depth);
  w.Put('<');
  EncodeName(item.title, encoded_title);
  w.Put(encoded_title);
  if (item.type != encoded_title) {
    w.Put(" TYPE=\"");
    w.Put(item.type);
    w.Put('"');
  }
  w.Put(" HINT=\"");
  EncodeName(item.hint, scratch);
  w.Put(scratch);
  w.Put('"');
  for (int i = 0; i < kDocumentCount; ++i) {
    if (item.documents[i] != 0) {
      w.Put(' ');
      w.Put(kDocumentKinds[i].file_attribute);
      w.Put("=\"YES\"");
    }
  }
  for (int i = 0; i < kApplicabilityCount; ++i) {
    const uint32_t entry = item.applicability[i];
    if (entry != 0) {
      w.Put(' ');
      w.Put(kApplicabilityAttributes[i]);
      w.Put("=\"");
      w.Put(ObjectiveLetter(entry));
      w.Put(CategoryLetter(entry));
      w.Put('"');
    }
  }
  w.Put('>');
  PutText(w, item.text);
}

void PutEnd(ChunkWriter& w, const DataItem& item, std::string& encoded_title) {
  EncodeName(item.title, encoded_title);
  w.Put("</");
  w.Put(encoded_title);
  w.Put(">\n");
  w.MaybeFlush();
}

int SyncDirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 1;
  int result = ::fsync(fd) == 0 ? 0 : 1;
  if (::close(fd) != 0) result = 1;
  return result;
}

bool CanOpenForReading(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// Writes the whole tree to `tmp`, checking every write, the flush to the
// disk and the close.
int WriteTemporary(const std::string& tmp, const DataItem& root) {
  std::FILE* file = std::fopen(tmp.c_str(), "wb");
  if (file == nullptr) return 1;
  int result = WriteItems(0, file, &root);
  if (std::fflush(file) != 0 || std::ferror(file)) result = 1;
  if (result == 0 && ::fsync(fileno(file)) != 0) result = 1;
  if (std::fclose(file) != 0) result = 1;
  return result;
}

}  // namespace

int WriteItems(int depth, std::FILE* file, const DataItem* item) {
  if (item == nullptr || file == nullptr) return 0;
  ChunkWriter w(file);
  std::string encoded_title;
  std::string scratch;
  // Items whose end tag is still to come, deepest last.
  std::vector<const DataItem*> open;
  const DataItem* current = item;
  int level = depth;
  for (;;) {
    PutStart(w, level, *current, encoded_title, scratch);
    if (current->child != nullptr) {
      w.Put('\n');
      open.push_back(current);
      current = current->child;
      ++level;
      continue;
    }
    PutEnd(w, *current, encoded_title);
    while (current->next == nullptr && !open.empty()) {
      current = open.back();
      open.pop_back();
      --level;
      w.Spaces(level);
      PutEnd(w, *current, encoded_title);
    }
    if (current->next == nullptr) break;
    current = current->next;
  }
  w.Flush();
  return w.ok() ? 0 : 1;
}

int SafeSave(const std::string& path, const DataItem& root) {
  const std::string tmp = path + ".tmp";
  const std::string bak = path + ".bak";
  const std::string bk2 = path + ".bk2";

  // Nothing existing is moved until the new version is complete on disk.
  if (WriteTemporary(tmp, root) != 0) return 1;

  std::remove(bk2.c_str());
  if (CanOpenForReading(bak)) {
    if (std::rename(bak.c_str(), bk2.c_str()) != 0) return 1;
  }
  if (CanOpenForReading(path)) {
    if (std::rename(path.c_str(), bak.c_str()) != 0) {
      std::rename(bk2.c_str(), bak.c_str());
      return 1;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::rename(bak.c_str(), path.c_str());
    std::rename(bk2.c_str(), bak.c_str());
    return 1;
  }
  // The renames are durable only once the directory itself is on disk.
  return SyncDirectoryOf(path);
}

}  // namespace rurirud
