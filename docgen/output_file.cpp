/*
 * Collects the bytes of one generated file in memory and hands them to the descriptor in large
 * pieces. The inline writes of the class fill the buffer and fall back to WriteSlow when the bytes
 * do not fit or no file is open; WriteSlow then empties the buffer through Drain and WriteOut. A
 * failed write sets failed_, which lasts until the next Open, so a caller may test just the result
 * of Close. While bytes are held, Drain keeps them and the buffer grows instead.
 */
#include "docgen/output_file.h"

#include "docgen/output_guard.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace rurirud {

OutputFile::~OutputFile() { Close(); }

bool OutputFile::Open(const std::string& path) {
  Close();
  failed_ = false;
  written_ = 0;
  used_ = 0;
  holding_ = false;
  // A link found in the output folder is replaced, never written through.
  fd_ = OpenOutputWithoutLinks(path);
  if (fd_ < 0) return false;
  if (!buffer_) {
    buffer_.reset(new char[kCapacity]);
    capacity_ = kCapacity;
  }
  return true;
}

void OutputFile::WriteOut(const char* data, size_t size) {
  size_t done = 0;
  // A write may take fewer bytes than asked, so the loop goes on from `done`. After a failure
  // nothing more is written, though Drain still empties the buffer.
  while (!failed_ && done < size) {
    ssize_t n = ::write(fd_, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      break;
    }
    done += static_cast<size_t>(n);
  }
}

void OutputFile::Drain() {
  // The held bytes are the last ones in the buffer: with written_ 1000, hold_mark_ 900 and used_
  // 300, 200 bytes go out and 100 move down.
  if (holding_) {
    // What came before the held bytes goes out; they move to the front.
    const size_t held = static_cast<size_t>(written_ - hold_mark_);
    WriteOut(buffer_.get(), used_ - held);
    std::memmove(buffer_.get(), buffer_.get() + (used_ - held), held);
    used_ = held;
    return;
  }
  WriteOut(buffer_.get(), used_);
  used_ = 0;
}

void OutputFile::MakeRoomHolding(size_t size) {
  Drain();
  if (capacity_ - used_ >= size) return;
  // The held bytes fill the buffer: it grows by doubling, so a long held
  // stretch costs linear time.
  size_t capacity = capacity_ * 2;
  while (capacity - used_ < size) capacity *= 2;
  std::unique_ptr<char[]> larger(new char[capacity]);
  std::memcpy(larger.get(), buffer_.get(), used_);
  buffer_ = std::move(larger);
  capacity_ = capacity;
}

unsigned long long OutputFile::Hold() {
  if (!holding_) {
    holding_ = true;
    hold_mark_ = written_;
  }
  return written_;
}

// The view points into the buffer, so a later write, which may move or replace the buffer, can
// invalidate it.
std::string_view OutputFile::HeldSince(unsigned long long mark) const {
  if (fd_ < 0 || !holding_ || mark < hold_mark_ || mark > written_) return {};
  const size_t length = static_cast<size_t>(written_ - mark);
  return std::string_view(buffer_.get() + (used_ - length), length);
}

void OutputFile::CutBackTo(unsigned long long mark) {
  if (fd_ < 0 || !holding_ || mark < hold_mark_ || mark > written_) return;
  used_ -= static_cast<size_t>(written_ - mark);
  written_ = mark;
}

bool OutputFile::WriteSlow(std::string_view bytes) {
  if (fd_ < 0) {
    failed_ = true;
    return false;
  }
  if (holding_) {
    MakeRoomHolding(bytes.size());
    std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
    written_ += bytes.size();
    return !failed_;
  }
  Drain();
  written_ += bytes.size();
  // Drain has run first, so a piece written directly still follows the earlier bytes.
  if (bytes.size() >= capacity_) {
    WriteOut(bytes.data(), bytes.size());
  } else {
    std::memcpy(buffer_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
  }
  return !failed_;
}

bool OutputFile::Spaces(int count) {
  static const std::string kSpaces(256, ' ');
  while (count > 0) {
    const int piece = count < 256 ? count : 256;
    Write(std::string_view(kSpaces.data(), static_cast<size_t>(piece)));
    count -= piece;
  }
  return !failed_ && fd_ >= 0;
}

bool OutputFile::WriteNumber(long value) {
  char digits[24];
  int n = std::snprintf(digits, sizeof digits, "%ld", value);
  return Write(std::string_view(digits, static_cast<size_t>(n)));
}

bool OutputFile::Flush() {
  if (fd_ < 0) return false;
  Drain();
  return !failed_;
}

bool OutputFile::Close() {
  if (fd_ < 0) return !failed_;
  // Ending the hold first lets Drain write out the held bytes too.
  holding_ = false;
  Drain();
  if (::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  return !failed_;
}

}  // namespace rurirud
