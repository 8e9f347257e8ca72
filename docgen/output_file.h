// The one writer every generated file goes through. It buffers, and it
// remembers the first failed write so that a later tested write (or the
// close) can report it. It can also hold back what is written from some
// point on, so that a writer may still rewrite it before it goes out.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace rurirud {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates or truncates `path` (replacing a link, FIFO or device found
  // there instead of writing through it); false when it cannot be opened.
  bool Open(const std::string& path);
  bool is_open() const { return fd_ >= 0; }

  // Each gives true when this write and every write before it succeeded.
  bool Write(std::string_view bytes) {
    if (fd_ >= 0 && bytes.size() <= capacity_ - used_) {
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      written_ += bytes.size();
      return !failed_;
    }
    return WriteSlow(bytes);
  }
  bool Put(char c) {
    if (fd_ >= 0 && used_ < capacity_) {
      buffer_[used_++] = c;
      ++written_;
      return !failed_;
    }
    return WriteSlow(std::string_view(&c, 1));
  }
  bool Spaces(int count);
  bool WriteNumber(long value);

  // From now on nothing goes out until Release: the bytes written since
  // stay in memory, where HeldSince and CutBackTo reach them. Gives the
  // mark of this moment (the count of written()). Holding again while held
  // keeps the first mark.
  unsigned long long Hold();
  bool holding() const { return holding_; }
  // The held bytes from `mark` (a value of written() since Hold) on.
  std::string_view HeldSince(unsigned long long mark) const;
  // Drops the held bytes from `mark` on, to be written anew.
  void CutBackTo(unsigned long long mark);
  // The held bytes may go out again.
  void Release() { holding_ = false; }

  // Writes out the buffer; true when nothing written so far was lost.
  // Held bytes stay.
  bool Flush();
  // Flushes and closes; true when every byte reached the file.
  bool Close();
  bool ok() const { return !failed_; }
  // Bytes handed to the writer since Open, written out or not.
  unsigned long long written() const { return written_; }

 private:
  static constexpr size_t kCapacity = 1 << 17;

  bool WriteSlow(std::string_view bytes);
  // Makes room for `size` more bytes while bytes are held.
  void MakeRoomHolding(size_t size);
  void Drain();
  void WriteOut(const char* data, size_t size);

  int fd_ = -1;
  bool failed_ = false;
  unsigned long long written_ = 0;
  std::unique_ptr<char[]> buffer_;
  size_t capacity_ = 0;
  size_t used_ = 0;
  bool holding_ = false;
  unsigned long long hold_mark_ = 0;  // written() when the holding began
};

}  // namespace rurirud
