/*
 * Serves bytes from one fixed buffer that is refilled from the descriptor once it is used up. The
 * unread part runs from next_ to end_, and each method that consumes bytes moves next_ and
 * position_ by the same amount. Searches go through the buffer piece by piece, so a delimiter may
 * lie several refills ahead. Line counting lags behind reading and must catch up before buffered
 * bytes are overwritten or handed out for change.
 */
#include "dataset/byte_source.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/byte_count.h"

namespace rurirud {

// The descriptor is borrowed: nothing here closes it, so it must outlive the source's reads.
ByteSource::ByteSource(int fd) : fd_(fd), buffer_(kBufferSize) {}

void ByteSource::CountLinesUpTo(size_t end) {
  if (!counting_lines_) return;
  if (end <= counted_) return;
  line_ += static_cast<long>(CountByte(buffer_.data() + counted_, buffer_.data() + end, '\n'));
  counted_ = end;
}

bool ByteSource::Fill() {
  if (at_end_) return false;
  // The read below overwrites the buffer, so line feeds not yet counted would be lost.
  CountLinesUpTo(end_);
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
    if (got > 0) {
      next_ = 0;
      end_ = static_cast<size_t>(got);
      counted_ = 0;
      return true;
    }
    // A signal before the first byte is no end of file; the read is tried again.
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

bool ByteSource::TakeBufferedUntil(char stop, char*& begin, size_t& length) {
  char* from = buffer_.data() + next_;
  const void* hit = std::memchr(from, stop, end_ - next_);
  // No refill is tried, since it would move the bytes; an empty buffer ends here too.
  if (hit == nullptr) return false;
  begin = from;
  length = static_cast<size_t>(static_cast<const char*>(hit) - from);
  // The caller may change these bytes: their line feeds are counted first.
  CountLinesUpTo(next_ + length);
  next_ += length;
  position_ += static_cast<long>(length);
  return true;
}

bool ByteSource::ReadDelimited(char stop, size_t limit, std::string& out) {
  size_t taken_so_far = 0;
  for (;;) {
    if (next_ == end_ && !Fill()) return false;
    const char* from = buffer_.data() + next_;
    const size_t room = limit - taken_so_far;
    // One byte beyond the room tells a stop just in time from an overrun.
    const size_t look = std::min(end_ - next_, room + 1);
    const void* hit = std::memchr(from, stop, look);
    if (hit != nullptr) {
      const size_t k = static_cast<size_t>(static_cast<const char*>(hit) - from);
      out.append(from, k);
      next_ += k + 1;
      position_ += static_cast<long>(k + 1);
      return true;
    }
    // On an overrun these bytes stay unread, but pieces from earlier rounds remain in `out`.
    if (look > room) return false;
    out.append(from, look);
    next_ += look;
    position_ += static_cast<long>(look);
    taken_so_far += look;
  }
}

}  // namespace rurirud
