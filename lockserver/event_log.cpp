// Event lines and their non-blocking output.
#include "lockserver/event_log.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace rurirud::lockserver {

namespace {
// A pipe that polls writable takes at least this many bytes without
// blocking; a write of more could wait.
constexpr std::size_t kSafeWrite = 4096;
}  // namespace

std::string QuoteName(const std::string& name) {
  static const char kHex[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (unsigned char c : name) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      quoted += "\\x";
      quoted += kHex[c >> 4];
      quoted += kHex[c & 0xF];
    } else {
      quoted += static_cast<char>(c);
    }
  }
  quoted += '"';
  return quoted;
}

bool EventLog::Append(const std::string& line) {
  if (broken_) return true;
  if (buffer_.size() - sent_ + line.size() + 1 > kMaxBufferedEventBytes) return false;
  if (sent_ > 0 && sent_ == buffer_.size()) {
    buffer_.clear();
    sent_ = 0;
  }
  buffer_ += line;
  buffer_ += '\n';
  return true;
}

void EventLog::Line(const std::string& line) {
  // Once a line is dropped, the next ones are too until the report of them
  // is written (Flush), so the lines that do appear keep their order.
  if (dropped_ > 0 || !Append(line)) ++dropped_;
}

void EventLog::WriteOut(bool wait) {
  while (!broken_ && sent_ < buffer_.size()) {
    pollfd p{fd_, POLLOUT, 0};
    const int ready = ::poll(&p, 1, wait ? -1 : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;  // not writable now: the lines wait
    if (p.revents & (POLLERR | POLLNVAL)) {
      broken_ = true;
      break;
    }
    std::size_t piece = buffer_.size() - sent_;
    if (piece > kSafeWrite) piece = kSafeWrite;
    const ssize_t n = ::write(fd_, buffer_.data() + sent_, piece);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n <= 0) {
      broken_ = true;  // no reader any more (EPIPE) or another failure
      break;
    }
    sent_ += static_cast<std::size_t>(n);
  }
  if (broken_ || sent_ == buffer_.size()) {
    buffer_.clear();
    sent_ = 0;
    if (buffer_.capacity() > kMaxBufferedEventBytes) buffer_.shrink_to_fit();
  } else if (sent_ > kMaxBufferedEventBytes / 2) {
    buffer_.erase(0, sent_);  // keep the buffer from creeping along
    sent_ = 0;
  }
}

void EventLog::Flush() {
  WriteOut(false);
  if (dropped_ > 0 && !HasPending()) {
    // Everything waiting is out: the report of the dropped lines follows.
    Append("dropped " + std::to_string(dropped_) + " event lines while the output was not read");
    dropped_ = 0;
    WriteOut(false);
  }
}

void EventLog::FlushWaiting() { WriteOut(true); }

}  // namespace rurirud::lockserver
