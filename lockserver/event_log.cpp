#include "lockserver/event_log.h"

namespace rurirud::lockserver {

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

void EventLog::Line(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
  pending_ = true;
}

void EventLog::Flush() {
  std::fflush(out_);
  pending_ = false;
}

}  // namespace rurirud::lockserver
