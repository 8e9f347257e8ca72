// The dataset baseline in the PDF files' metadata.
#include "publish/pdf_metadata.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace rurirud::publish {

std::string DatasetBaseline(const std::string& dataset_path) {
  std::ifstream in(dataset_path, std::ios::binary);
  if (!in) return "";
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<char> buffer(1 << 16);
  // The last, short read fails but still delivers bytes, which gcount shows: 70000 bytes arrive as
  // 65536 and then 4464.
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(in.gcount()));
  }
  // Reaching the end also sets the fail bit, so only bad() tells a real read error.
  if (in.bad()) return "";
  char text[32];
  std::snprintf(text, sizeof text, "CRC-32 0x%08lX", crc & 0xFFFFFFFFUL);
  return text;
}

}  // namespace rurirud::publish
