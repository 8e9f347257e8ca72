// Event lines and their non-blocking output.
#include "lockserver/event_log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace rurirud::lockserver {

namespace {
// An output that polls writable takes at least this many bytes without
// blocking; a write of more could wait.
constexpr std::size_t kSafeWrite = 4096;
}  // namespace

void AppendQuotedName(std::string* line, std::string_view name) {
  static const char kHex[] = "0123456789abcdef";
  *line += '"';
  for (unsigned char c : name) {
    if (c == '"' || c == '\\') {
      *line += '\\';
      *line += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      *line += "\\x";
      *line += kHex[c >> 4];
      *line += kHex[c & 0xF];
    } else {
      *line += static_cast<char>(c);
    }
  }
  *line += '"';
}

std::string QuoteName(std::string_view name) {
  std::string quoted;
  AppendQuotedName(&quoted, name);
  return quoted;
}

void AppendNumber(std::string* line, std::uint64_t number) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  line->append(digits, end);
}

EventLog::EventLog(int fd) : fd_(fd) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return;
  if (S_ISREG(status.st_mode)) {
    output_ = Output::kFile;
  } else if (S_ISSOCK(status.st_mode)) {
    output_ = Output::kSocket;
  } else if (S_ISFIFO(status.st_mode)) {
    own_fd_ = ::open(("/proc/self/fd/" + std::to_string(fd)).c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (own_fd_ >= 0) {
      fd_ = own_fd_;
      output_ = Output::kNonBlocking;
    }
  }
}

EventLog::~EventLog() {
  if (own_fd_ >= 0) ::close(own_fd_);
}

int EventLog::Writable(bool wait) {
  for (;;) {
    pollfd p{fd_, POLLOUT, 0};
    const int ready = ::poll(&p, 1, wait ? -1 : 0);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return 0;
    return p.revents & (POLLERR | POLLNVAL) ? -1 : 1;
  }
}

bool EventLog::Append(std::string_view line) {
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

void EventLog::Line(std::string_view line) {
  // Once a line is dropped, the next ones are too until the report of them
  // is written (Flush), so the lines that do appear keep their order.
  if (dropped_ > 0 || !Append(line)) ++dropped_;
}

void EventLog::WriteOut(bool wait) {
  while (!broken_ && sent_ < buffer_.size()) {
    std::size_t piece = buffer_.size() - sent_;
    if (output_ == Output::kAskFirst) {
      const int writable = Writable(wait);
      if (writable == 0) return;  // not writable now: the lines wait
      if (writable < 0) {
        broken_ = true;
        break;
      }
      if (piece > kSafeWrite) piece = kSafeWrite;
    }
    const char* bytes = buffer_.data() + sent_;
    const ssize_t n = output_ == Output::kSocket ? ::send(fd_, bytes, piece, MSG_DONTWAIT | MSG_NOSIGNAL)
                                                 : ::write(fd_, bytes, piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (output_ == Output::kAskFirst) continue;
      // Full for now: the lines wait, or at the end the log waits for room.
      if (!wait) return;
      if (Writable(true) < 0) broken_ = true;
      continue;
    }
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
    std::string report = "dropped ";
    AppendNumber(&report, dropped_);
    report += " event lines while the output was not read";
    Append(report);
    dropped_ = 0;
    WriteOut(false);
  }
}

void EventLog::FlushWaiting() { WriteOut(true); }

}  // namespace rurirud::lockserver
