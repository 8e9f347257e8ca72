// The server's event lines on standard output: one line per event. Writing
// them never holds up the event loop: lines wait in a bounded buffer while
// the output is not read, lines beyond it are dropped and counted, and the
// count is reported in a line of its own once writing resumes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rurirud::lockserver {

// A lock name as it appears in an event line: in double quotes, with quotes,
// backslashes and bytes outside printable ASCII as escapes, so that no name
// can break or forge a line.
std::string QuoteName(std::string_view name);
void AppendQuotedName(std::string* line, std::string_view name);
// Appends `number` in decimal, as std::to_string writes it.
void AppendNumber(std::string* line, std::uint64_t number);

// Lines kept while the output is not read; more are dropped.
constexpr std::size_t kMaxBufferedEventBytes = 1 << 20;

class EventLog {
 public:
  explicit EventLog(int fd);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;
  // Queues one line; a line feed is added.
  void Line(std::string_view line);
  // Writes out what the output takes without waiting; the server calls it
  // before it waits for input.
  void Flush();
  // Writes out everything, waiting as long as it takes (at the end).
  void FlushWaiting();
  // Lines are waiting to be written.
  bool HasPending() const { return sent_ < buffer_.size(); }
  std::size_t PendingBytes() const { return buffer_.size() - sent_; }
  // Lines dropped since the last report of them.
  unsigned long long dropped() const { return dropped_; }

 private:
  bool Append(std::string_view line);
  void WriteOut(bool wait);
  // 1 when the output takes a write, 0 when not yet, -1 when it is gone.
  int Writable(bool wait);

  // How a write is made without waiting, by the kind of output: a regular
  // file takes every write; a socket is sent to without waiting; a pipe is
  // written through a non-blocking descriptor of its own (so the flag does
  // not change the output of the processes that share the pipe); anything
  // else (a terminal) is asked first whether it takes a write.
  enum class Output { kFile, kSocket, kNonBlocking, kAskFirst };
  int fd_;
  int own_fd_ = -1;  // the pipe's own descriptor, closed with the log
  Output output_ = Output::kAskFirst;
  std::string buffer_;
  std::size_t sent_ = 0;
  unsigned long long dropped_ = 0;
  bool broken_ = false;  // the output is gone: lines are discarded
};

}  // namespace rurirud::lockserver
