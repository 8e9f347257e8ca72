// Counting lines and columns up to given byte offsets.
#include "base/file_places.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace rurirud {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

void LocatePlaces(const std::string& path, const std::vector<FilePlace*>& places) {
  std::vector<FilePlace*> pending;
  for (FilePlace* place : places) {
    place->line = 0;
    place->column = 0;
    if (place->byte >= 0) pending.push_back(place);
  }
  if (pending.empty()) return;
  std::sort(pending.begin(), pending.end(), [](const FilePlace* a, const FilePlace* b) { return a->byte < b->byte; });
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) return;
  std::vector<unsigned char> buffer(1 << 16);
  long offset = 0;  // of the next byte to be counted
  long line = 1;
  long column = 1;
  size_t next = 0;  // the first place not yet reached
  for (;;) {
    const size_t got = std::fread(buffer.data(), 1, buffer.size(), file.get());
    for (size_t i = 0; i < got && next < pending.size(); ++i, ++offset) {
      for (; next < pending.size() && pending[next]->byte == offset; ++next) {
        pending[next]->line = line;
        pending[next]->column = column;
      }
      if (buffer[i] == '\n') {
        ++line;
        column = 1;
      } else if (!IsContinuationByte(buffer[i])) {
        ++column;
      }
    }
    if (got < buffer.size() || next == pending.size()) break;
  }
  // The end of the file is a place too; anything beyond it is not.
  for (; next < pending.size() && pending[next]->byte == offset; ++next) {
    pending[next]->line = line;
    pending[next]->column = column;
  }
}

}  // namespace rurirud
