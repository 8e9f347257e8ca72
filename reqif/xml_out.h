// A buffered XML writer for large generated files: elements, attributes and escaped text.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rurirud::reqif {

// Writes XML to a file through a large buffer. Text and attribute values are
// escaped, and bytes that are no XML character (control bytes, broken UTF-8)
// become "?", so the output is always well-formed. An element with nothing
// in it closes as "<NAME/>". A start tag given `new_line` begins a line; no
// other white space is written, so mixed content stays as it is.
class XmlOut {
 public:
  XmlOut() = default;
  ~XmlOut();
  XmlOut(const XmlOut&) = delete;
  XmlOut& operator=(const XmlOut&) = delete;

  // Opens `path` for writing and writes the XML declaration. Gives false
  // (with errno set) when the file cannot be created.
  bool Open(const std::string& path);
  // Closes every element left open, flushes and closes the file. Gives
  // false when any write failed, with errno of the first failure.
  bool Close();

  void Start(std::string_view name, bool new_line = true);
  void Attribute(std::string_view name, std::string_view value);
  void Text(std::string_view text);
  void End();
  // <NAME>TEXT</NAME>
  void Leaf(std::string_view name, std::string_view text, bool new_line = false);

 private:
  void CloseStartTag() {
    if (tag_open_) {
      buffer_ += '>';
      tag_open_ = false;
    }
  }
  void Escaped(std::string_view text, bool attribute);
  void FlushIfFull() {
    if (buffer_.size() >= kFlushBytes) Flush();
  }
  void Flush();

  static constexpr size_t kFlushBytes = 1 << 20;
  std::FILE* file_ = nullptr;
  std::string buffer_;
  std::vector<std::string> open_;  // names of the open elements; entries past depth_ keep their storage
  size_t depth_ = 0;
  bool tag_open_ = false;  // the last start tag awaits its ">"
  int error_ = 0;          // errno of the first failed write
};

}  // namespace rurirud::reqif
