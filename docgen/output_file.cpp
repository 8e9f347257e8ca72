#include "docgen/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace rurirud {

namespace {
constexpr size_t kBufferSize = 1 << 16;
}

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Open(const std::string& path) {
  Close();
  failed_ = false;
  written_ = 0;
  buffer_.clear();
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return false;
  buffer_.reserve(kBufferSize * 2);
  return true;
}

void OutputFile::Drain() {
  size_t done = 0;
  while (!failed_ && done < buffer_.size()) {
    ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
}

bool OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) {
    failed_ = true;
    return false;
  }
  buffer_.append(bytes.data(), bytes.size());
  written_ += bytes.size();
  if (buffer_.size() >= kBufferSize) Drain();
  return !failed_;
}

bool OutputFile::Put(char c) { return Write(std::string_view(&c, 1)); }

bool OutputFile::Spaces(int count) {
  if (count <= 0) return !failed_;
  if (fd_ < 0) return Write(std::string_view());
  buffer_.append(static_cast<size_t>(count), ' ');
  written_ += static_cast<unsigned long long>(count);
  return Write(std::string_view());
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
