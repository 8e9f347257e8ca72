/*
 * Builds the block that identifies a compliance matrix from the dataset's path, its loaded items,
 * and a level and date given by the caller. The dataset file is read again for its checksum, so
 * the baseline describes the bytes on disk at that moment, not the items in memory. Names of
 * people come from the front matter, where text beginning with "TBD" counts as absent.
 */
#include "objectives/matrix_header.h"

#include <zlib.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

namespace rurirud {

namespace {

std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A front-matter value counts as the title page counts it: text that does not begin with "TBD".
std::string Value(const DataItem& item) {
  return item.text.empty() || item.text.compare(0, 3, "TBD") == 0 ? std::string() : item.text;
}

}  // namespace

std::string FileBaseline(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "";
  uLong crc = crc32(0L, Z_NULL, 0);
  unsigned long long size = 0;
  std::vector<char> buffer(1 << 16);
  while (in) {
    // The last, short read sets the fail bit, yet its bytes still count, so gcount() decides and
    // not the stream state.
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const std::streamsize got = in.gcount();
    if (got <= 0) break;
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
    size += static_cast<unsigned long long>(got);
  }
  // A normal end of file also leaves the stream failed; only bad() tells a read error from it.
  if (in.bad()) return "";
  char text[64];
  std::snprintf(text, sizeof text, "CRC-32 %08lx of %llu bytes", static_cast<unsigned long>(crc), size);
  return text;
}

std::string TodayIsoDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

MatrixHeader MakeMatrixHeader(const std::string& dataset_path, const DataItem& root, char level,
                              const std::string& date) {
  MatrixHeader header;
  header.dataset = FileName(dataset_path);
  std::string stem = header.dataset;
  // "fuel.xml" at level B gives "fuel-compliance-B"; a file called just ".xml" keeps its whole
  // name as the stem.
  if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".xml") == 0) stem.resize(stem.size() - 4);
  header.identifier = stem + "-compliance-" + std::string(1, level);
  header.baseline = FileBaseline(dataset_path);
  header.level = std::string(1, level);
  header.date = date;
  // The first front-matter group that has items, as the title pages take it.
  const DataItem* group = root.child;
  while (group != nullptr && !(group->type == "Project_Overall_Information" && group->child != nullptr)) {
    group = group->next;
  }
  std::string author;
  for (const DataItem* item = group == nullptr ? nullptr : group->child; item != nullptr; item = item->next) {
    if (item->type == "Author") author = Value(*item);
    if (item->type == "Prepared_By") header.prepared_by = Value(*item);
    if (item->type == "Approved_By") header.approved_by = Value(*item);
  }
  // Done after the loop, because "Author" may come before or after "Prepared_By" among the items.
  if (header.prepared_by.empty()) header.prepared_by = author;
  return header;
}

}  // namespace rurirud
