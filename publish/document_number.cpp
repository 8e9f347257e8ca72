// Telling the document number from the revision in the release information.
#include "publish/document_number.h"

namespace rurirud::publish {

namespace {

constexpr char kSpace[] = " \t\n\v\f\r";

std::string Trimmed(const std::string& text, const char* also = "") {
  const std::string drop = std::string(kSpace) + also;
  const size_t first = text.find_first_not_of(drop);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(drop) - first + 1);
}

}  // namespace

DocumentRelease SplitRelease(const std::string& version, const std::string& identifier) {
  DocumentRelease release;
  const std::string own = Trimmed(identifier);
  std::string before = Trimmed(version);
  if (!own.empty()) {
    // The version's last word, unless a space ends it, is the start of the number.
    const bool joined = !version.empty() && std::string(kSpace).find(version.back()) == std::string::npos;
    const size_t space = before.find_last_of(kSpace);
    const size_t start = !joined ? before.size() : space == std::string::npos ? 0 : space + 1;
    release.number = before.substr(start) + own;
    before.resize(start);
  }
  const size_t comma = before.find(',');
  release.revision = Trimmed(comma == std::string::npos ? before : before.substr(0, comma), ",;:");
  return release;
}

}  // namespace rurirud::publish
