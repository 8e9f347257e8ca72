// The document number, revision and dataset baseline of the PDF files.
#include "publish/pdf_metadata.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <vector>

namespace rurirud::publish {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// `text` without the spaces and separators (",", ";", ":") at its ends.
std::string Trimmed(const std::string& text) {
  auto loose = [](char c) { return IsSpace(c) || c == ',' || c == ';' || c == ':'; };
  size_t start = 0, end = text.size();
  while (start < end && loose(text[start])) ++start;
  while (end > start && loose(text[end - 1])) --end;
  return text.substr(start, end - start);
}

}  // namespace

DocumentRelease SplitRelease(const std::string& version, const std::string& identifier) {
  DocumentRelease release;
  if (identifier.empty()) {
    release.revision = Trimmed(version);
    return release;
  }
  size_t word = version.size();
  while (word > 0 && !IsSpace(version[word - 1])) --word;
  release.number = version.substr(word) + identifier;
  std::string before = version.substr(0, word);
  const size_t comma = before.find(',');
  if (comma != std::string::npos) before.resize(comma);
  release.revision = Trimmed(before);
  return release;
}

std::string DatasetBaseline(const std::string& dataset_path) {
  std::ifstream in(dataset_path, std::ios::binary);
  if (!in) return "";
  uLong crc = crc32(0L, Z_NULL, 0);
  std::vector<char> buffer(1 << 16);
  while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(in.gcount()));
  }
  if (in.bad()) return "";
  char text[32];
  std::snprintf(text, sizeof text, "CRC-32 0x%08lX", crc & 0xFFFFFFFFUL);
  return text;
}

}  // namespace rurirud::publish
