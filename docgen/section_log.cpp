#include "docgen/section_log.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "dataset/dataset_writer.h"

namespace rurirud {

namespace {

unsigned long TextChecksum(const std::string& text) {
  // zlib takes lengths as uInt: feed long texts in pieces.
  uLong crc = crc32(0L, Z_NULL, 0);
  const Bytef* data = reinterpret_cast<const Bytef*>(text.data());
  size_t left = text.size();
  while (left > 0) {
    uInt piece = left > (1u << 30) ? (1u << 30) : static_cast<uInt>(left);
    crc = crc32(crc, data, piece);
    data += piece;
    left -= piece;
  }
  return crc;
}

void WriteLine(OutputFile& log, int depth, const DataItem& item) {
  log.WriteNumber(depth);
  log.Put(' ');
  for (int j = 0; j < kDocumentCount; ++j) {
    if (item.section_numbers[j].empty()) continue;
    log.Write(kDocumentKinds[j].file_attribute);
    log.Put('=');
    log.Write(item.section_numbers[j]);
    log.Put(' ');
  }
  char crc[32];
  int n = std::snprintf(crc, sizeof crc, "CRC=0x%08lX NAME=", TextChecksum(item.text));
  log.Write(std::string_view(crc, static_cast<size_t>(n)));
  log.Write(item.title);
  log.Put('\n');
}

// The build goes on without these two files, but says so in one line.
std::string NotWritten(const std::string& path, const std::string& why) {
  return "Warning: " + path + " was not written: " + why + "\n";
}

}  // namespace

void WriteSectionLog(int depth, OutputFile& log, const DataItem& parent) {
  // Pre-order with an explicit stack: depth comes from files.
  struct Level {
    const DataItem* next;
    int depth;
  };
  std::vector<Level> stack{{parent.child, depth}};
  while (!stack.empty()) {
    Level& level = stack.back();
    const DataItem* item = level.next;
    if (item == nullptr) {
      stack.pop_back();
      continue;
    }
    level.next = item->next;
    const int at = level.depth;
    WriteLine(log, at, *item);
    if (item->child != nullptr) stack.push_back(Level{item->child, at + 1});
  }
}

std::string WriteSnapshot(const DataItem& root, const std::string& output_directory) {
  const std::string snapshot = output_directory + "Sections.xml";
  std::string why;
  // A link in the output folder is replaced, not followed out of it.
  if (SafeSave(snapshot, root, &why, LinkAtPath::kReplace) != 0) return NotWritten(snapshot, why);
  return {};
}

std::string WriteLog(const DataItem& root, const std::string& output_directory) {
  const std::string log_path = output_directory + "Sections.log";
  OutputFile log;
  if (!log.Open(log_path)) return NotWritten(log_path, std::strerror(errno));
  WriteSectionLog(1, log, root);
  if (!log.Close()) return NotWritten(log_path, "a write failed");
  return {};
}

}  // namespace rurirud
