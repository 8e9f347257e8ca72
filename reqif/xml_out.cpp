// A buffered XML writer for large generated files: elements, attributes and escaped text.
#include "reqif/xml_out.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/markup.h"

namespace rurirud::reqif {

namespace {

// The length of the valid UTF-8 sequence at `at` (a byte of 0x80 or more), 0 when it is broken.
size_t Utf8Length(std::string_view text, size_t at) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  const size_t length = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
  // This bound also lets the checks below read the second byte, and the third after 0xEF.
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
  }
  // Overlong forms, surrogates, code points past U+10FFFF, and U+FFFE and U+FFFF are no XML characters.
  const unsigned char second = static_cast<unsigned char>(text[at + 1]);
  // For example E0 80 80 would be U+0000 in three bytes, ED A0 80 is the surrogate U+D800, and F4
  // 90 80 80 is U+110000.
  if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second >= 0xA0) || (c == 0xF0 && second < 0x90) ||
      (c == 0xF4 && second >= 0x90)) {
    return 0;
  }
  if (c == 0xEF && second == 0xBF && static_cast<unsigned char>(text[at + 2]) >= 0xBE) return 0;
  return length;
}

// What a byte needs: 0 nothing, 1 an entity or "?", 2 a check of its UTF-8 sequence.
struct ByteClasses {
  unsigned char text[256];
  unsigned char attribute[256];
  ByteClasses() {
    for (int c = 0; c < 256; ++c) {
      const unsigned char kind = c >= 0x80 ? 2 : (c < 0x20 && c != '\t' && c != '\n') ? 1 : 0;
      text[c] = attribute[c] = kind;
    }
    // A parser turns a raw carriage return into a line feed, and in attributes turns tabs and line
    // feeds into spaces. Written as character references they survive being read back.
    for (unsigned char c : {'&', '<', '>', '\r'}) text[c] = 1;
    for (unsigned char c : {'&', '<', '>', '"', '\r', '\n', '\t'}) attribute[c] = 1;
  }
};
const ByteClasses kClasses;

const char* EntityOf(char c) {
  if (const char* reference = MarkupReference(c)) return reference;
  switch (c) {
    case '\r':
      return "&#13;";
    case '\n':
      return "&#10;";
    case '\t':
      return "&#9;";
    default:
      return "?";
  }
}

// Writes all of `bytes` to `fd`: 0, or the errno of the failure.
int WriteAll(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // A write that takes no bytes counts as an error, otherwise the loop might never end.
    if (wrote <= 0) return wrote < 0 ? errno : EIO;
    done += static_cast<size_t>(wrote);
  }
  return 0;
}

}  // namespace

// After Close there is nothing left to do. Without it, a buffer already handed over is still
// written, but what is in buffer_ is dropped. The thread must be joined before its members go
// away.
XmlOut::~XmlOut() {
  if (fd_ < 0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    closing_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
  ::close(fd_);
}

bool XmlOut::Open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) return false;
  // The size is checked only after something was appended, so a buffer runs past the limit: 4 MiB
  // plus a quarter leaves 1 MiB for that.
  buffer_.reserve(kFlushBytes + (kFlushBytes >> 2));
  writing_.reserve(kFlushBytes + (kFlushBytes >> 2));
  buffer_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  try {
    writer_ = std::thread([this] { WriteBuffers(); });
  } catch (const std::system_error&) {
    // No thread to be had: Flush writes the buffers itself.
  }
  return true;
}

void XmlOut::WriteBuffers() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return full_ || closing_; });
    // Looks at full_ rather than closing_, so a buffer handed over just before closing is still
    // written.
    if (!full_) return;
    const bool failed = error_ != 0;
    // The write needs no lock: while full_ is set, writing_ belongs to this thread and Flush keeps
    // off it.
    lock.unlock();
    // After a failure later buffers are discarded, yet full_ is still cleared, so the caller never
    // waits for good and error_ keeps the first errno.
    const int error = failed ? 0 : WriteAll(fd_, writing_);
    writing_.clear();
    lock.lock();
    if (error != 0 && error_ == 0) error_ = error;
    full_ = false;
    changed_.notify_all();
  }
}

void XmlOut::Flush() {
  if (fd_ < 0 || buffer_.empty()) return;
  if (!writer_.joinable()) {
    if (error_ == 0) error_ = WriteAll(fd_, buffer_);
    buffer_.clear();
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  // Waits while the thread is still busy with the previous buffer, so no more than two buffers
  // exist. The swap then gives the caller the string the thread has emptied.
  changed_.wait(lock, [this] { return !full_; });
  writing_.swap(buffer_);
  full_ = true;
  lock.unlock();
  changed_.notify_all();
}

bool XmlOut::Close() {
  while (!name_starts_.empty()) End();
  buffer_ += '\n';
  Flush();
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !full_; });
    closing_ = true;
  }
  changed_.notify_all();
  // Once the thread has ended, fd_ can be closed and error_ read without the lock.
  if (writer_.joinable()) writer_.join();
  if (fd_ >= 0 && ::close(fd_) != 0 && error_ == 0) error_ = errno ? errno : EIO;
  fd_ = -1;
  // Set again because the calls since the failure may have changed errno.
  if (error_ != 0) errno = error_;
  return error_ == 0;
}

void XmlOut::Start(std::string_view name, bool new_line) {
  CloseStartTag();
  FlushIfFull();
  if (new_line) buffer_ += '\n';
  buffer_ += '<';
  buffer_ += name;
  // names_ works as a stack: with A and BC open it holds "ABC" and the starts are 0 and 1. End
  // writes the part from 1 and cuts names_ back to "A".
  name_starts_.push_back(names_.size());
  names_ += name;
  tag_open_ = true;
}

// Call it right after Start or another Attribute, while the start tag is open; it does not check
// tag_open_.
void XmlOut::Attribute(std::string_view name, std::string_view value) {
  buffer_ += ' ';
  buffer_ += name;
  buffer_ += "=\"";
  Escaped(value, true);
  buffer_ += '"';
}

void XmlOut::Text(std::string_view text) {
  CloseStartTag();
  Escaped(text, false);
  FlushIfFull();
}

void XmlOut::End() {
  if (name_starts_.empty()) return;
  const size_t start = name_starts_.back();
  name_starts_.pop_back();
  if (tag_open_) {
    buffer_ += "/>";
    tag_open_ = false;
  } else {
    buffer_ += "</";
    buffer_.append(names_, start, std::string::npos);
    buffer_ += '>';
  }
  names_.resize(start);
}

void XmlOut::Leaf(std::string_view name, std::string_view text, bool new_line) {
  Start(name, new_line);
  Text(text);
  End();
}

void XmlOut::Escaped(std::string_view text, bool attribute) {
  const unsigned char* classes = attribute ? kClasses.attribute : kClasses.text;
  size_t run = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char kind = classes[static_cast<unsigned char>(text[i])];
    if (kind == 0) {
      ++i;
      continue;
    }
    const size_t length = kind == 2 ? Utf8Length(text, i) : 0;
    if (length > 0) {
      i += length;
      continue;
    }
    buffer_.append(text.data() + run, i - run);
    buffer_ += EntityOf(text[i]);
    run = ++i;
  }
  buffer_.append(text.data() + run, text.size() - run);
}

}  // namespace rurirud::reqif
