// The one writer every generated file goes through. It buffers, and it
// remembers the first failed write so that a later tested write (or the
// close) can report it.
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
    if (fd_ >= 0 && bytes.size() <= kCapacity - used_) {
      std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
      used_ += bytes.size();
      written_ += bytes.size();
      return !failed_;
    }
    return WriteSlow(bytes);
  }
  bool Put(char c) {
    if (fd_ >= 0 && used_ < kCapacity) {
      buffer_[used_++] = c;
      ++written_;
      return !failed_;
    }
    return WriteSlow(std::string_view(&c, 1));
  }
  bool Spaces(int count);
  bool WriteNumber(long value);

  // Writes out the buffer; true when nothing written so far was lost.
  bool Flush();
  // Flushes and closes; true when every byte reached the file.
  bool Close();
  bool ok() const { return !failed_; }
  // Bytes handed to the writer since Open, written out or not.
  unsigned long long written() const { return written_; }

 private:
  static constexpr size_t kCapacity = 1 << 17;

  bool WriteSlow(std::string_view bytes);
  void Drain();
  void WriteOut(const char* data, size_t size);

  int fd_ = -1;
  bool failed_ = false;
  unsigned long long written_ = 0;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
};

}  // namespace rurirud
