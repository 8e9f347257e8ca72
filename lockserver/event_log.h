// The server's event lines on standard output: one line per event.
#pragma once

#include <cstdio>
#include <string>

namespace rurirud::lockserver {

// A lock name as it appears in an event line: in double quotes, with quotes,
// backslashes and bytes outside printable ASCII as escapes, so that no name
// can break or forge a line.
std::string QuoteName(const std::string& name);

class EventLog {
 public:
  explicit EventLog(std::FILE* out) : out_(out) {}
  // Writes one line; a line feed is added.
  void Line(const std::string& line);
  // Pushes buffered lines out; the server calls it before it waits for input.
  void Flush();
  bool HasPending() const { return pending_; }

 private:
  std::FILE* out_;
  bool pending_ = false;
};

}  // namespace rurirud::lockserver
