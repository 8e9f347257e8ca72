// A buffered byte stream over a file descriptor that knows its position.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace rurirud {

class ByteSource {
 public:
  explicit ByteSource(int fd);
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  static constexpr int kEnd = -1;
  // Bytes read from the file at a time.
  static constexpr size_t kBufferSize = size_t{1} << 18;

  int Get() {
    if (next_ == end_ && !Fill()) return kEnd;
    ++position_;
    return static_cast<unsigned char>(buffer_[next_++]);
  }
  // Offset in the file of the next byte to be read.
  long Position() const { return position_; }
  // True once every byte of the file has been read (a read error counts as
  // the end): tells a file that ends from a delimiter that comes too late.
  bool AtEnd() const { return at_end_ && next_ == end_; }
  // Skips up to the next `stop`, which is left unread; false at the end.
  bool SkipTo(char stop);
  // Appends every byte up to the next `stop` (left unread) to `out`;
  // false when the end comes first (the bytes read are still appended).
  bool ReadUntil(char stop, std::string& out);
  // When the next `stop` is among the bytes already read from the file:
  // consumes the bytes before it (the stop is left unread), gives them in
  // [begin, begin + length) for the caller to use, and change, until the
  // next call, and gives true. Otherwise consumes nothing and gives false.
  bool TakeBufferedUntil(char stop, char*& begin, size_t& length);
  // Appends the bytes up to the next `stop` to `out` and consumes the stop
  // too; false when the end comes first or more than `limit` bytes do.
  bool ReadDelimited(char stop, size_t limit, std::string& out);

  // Counts line feeds from now on, as the bytes pass (each byte once, while
  // it is in the buffer), for Line().
  void CountLines() { counting_lines_ = true; }
  // The line (from 1) of the next byte to be read; needs CountLines() first.
  long Line() {
    CountLinesUpTo(next_);
    return line_;
  }

 private:
  bool Fill();
  void CountLinesUpTo(size_t end);

  int fd_;
  std::vector<char> buffer_;
  size_t next_ = 0;
  size_t end_ = 0;
  long position_ = 0;
  bool at_end_ = false;
  bool counting_lines_ = false;
  size_t counted_ = 0;  // the buffer's line feeds before this are in line_
  long line_ = 1;
};

}  // namespace rurirud
