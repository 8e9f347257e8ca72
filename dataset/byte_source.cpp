#include "dataset/byte_source.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rurirud {

namespace {
constexpr size_t kBufferSize = 1 << 18;
}

ByteSource::ByteSource(int fd) : fd_(fd), buffer_(kBufferSize) {}

bool ByteSource::Fill() {
  if (at_end_) return false;
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      next_ = 0;
      end_ = static_cast<size_t>(got);
      return true;
    }
    if (got < 0 && errno == EINTR) continue;
    // A read error ends the stream like the end of the file does.
    at_end_ = true;
    return false;
  }
}

bool ByteSource::SkipTo(char stop) {
  for (;;) {
    if (next_ == end_ && !Fill()) return false;
    const char* from = buffer_.data() + next_;
    const size_t available = end_ - next_;
    const void* hit = std::memchr(from, stop, available);
    const size_t taken = hit ? static_cast<size_t>(static_cast<const char*>(hit) - from) : available;
    next_ += taken;
    position_ += static_cast<long>(taken);
    if (hit) return true;
  }
}

bool ByteSource::ReadUntil(char stop, std::string& out) {
  for (;;) {
    if (next_ == end_ && !Fill()) return false;
    const char* from = buffer_.data() + next_;
    const size_t available = end_ - next_;
    const void* hit = std::memchr(from, stop, available);
    const size_t taken = hit ? static_cast<size_t>(static_cast<const char*>(hit) - from) : available;
    out.append(from, taken);
    next_ += taken;
    position_ += static_cast<long>(taken);
    if (hit) return true;
  }
}

}  // namespace rurirud
