#include "docgen/output_file.h"

#include "docgen/output_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace rurirud {

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Open(const std::string& path) {
  Close();
  failed_ = false;
  written_ = 0;
  used_ = 0;
  // A link found in the output folder is replaced, never written through.
  fd_ = OpenOutputWithoutLinks(path);
  if (fd_ < 0) return false;
  if (!buffer_) buffer_.reset(new char[kCapacity]);
  return true;
}

void OutputFile::WriteOut(const char* data, size_t size) {
  size_t done = 0;
  while (!failed_ && done < size) {
    ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<size_t>(n);
  }
}

void OutputFile::Drain() {
  WriteOut(buffer_.get(), used_);
  used_ = 0;
}

bool OutputFile::WriteSlow(std::string_view bytes) {
  if (fd_ < 0) {
    failed_ = true;
    return false;
  }
  Drain();
  written_ += bytes.size();
  if (bytes.size() >= kCapacity) {
    WriteOut(bytes.data(), bytes.size());
  } else {
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }
  return !failed_;
}

bool OutputFile::Spaces(int count) {
  static const std::string kSpaces(256, ' ');
  while (count > 0) {
    const int piece = count < 256 ? count : 256;
    Write(std::string_view(kSpaces.data(), static_cast<size_t>(piece)));
    count -= piece;
  }
  return !failed_ && fd_ >= 0;
}

bool OutputFile::WriteNumber(long value) {
  char digits[24];
  int n = std::snprintf(digits, sizeof digits, "%ld", value);
  return Write(std::string_view(digits, static_cast<size_t>(n)));
}

bool OutputFile::Flush() {
  if (fd_ < 0) return false;
  Drain();
  return !failed_;
}

bool OutputFile::Close() {
  if (fd_ < 0) return !failed_;
  Drain();
  if (::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  return !failed_;
}

}  // namespace rurirud
