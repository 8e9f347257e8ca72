// A buffered XML writer for large generated files: elements, attributes and escaped text.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace rurirud::reqif {

// Writes XML to a file through two large buffers: while a thread of its own
// hands one full buffer to the file, the caller fills the other. Text and attribute values are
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
  // Markup made by the caller, well-formed and balanced, as it is.
  void Raw(std::string_view markup) {
    CloseStartTag();
    buffer_ += markup;
    FlushIfFull();
  }
  // Text escaped for an attribute value, inside quotes the caller writes with Raw.
  void AttributeText(std::string_view value) { Escaped(value, true); }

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
  // Hands the buffer to the writing thread, once it is done with the last one.
  void Flush();
  void WriteBuffers();

  static constexpr size_t kFlushBytes = 4 << 20;
  int fd_ = -1;
  std::string buffer_;   // being filled
  std::string writing_;  // being written by the thread
  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool full_ = false;                // writing_ holds bytes for the thread
  bool closing_ = false;             // no more buffers come
  std::string names_;                // the names of the open elements, one after the other
  std::vector<size_t> name_starts_;  // where each open element's name begins in names_
  bool tag_open_ = false;            // the last start tag awaits its ">"
  int error_ = 0;                    // errno of the first failed write, guarded by mutex_ while the thread runs
};

}  // namespace rurirud::reqif
