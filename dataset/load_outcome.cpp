// One load of a dataset file, with its error record read and cleared here.
#include "dataset/load_outcome.h"

#include <cstring>

#include "dataset/load_error_text.h"

namespace rurirud {

namespace {

constexpr size_t kPathTitlesShown = 6;  // a longer path shows its first two and last four

// "line 12, column 3", or "at byte 300" when the file no longer reaches it.
std::string PlaceWords(const FilePlace& place) {
  if (place.line > 0) return "line " + std::to_string(place.line) + ", column " + std::to_string(place.column);
  return "at byte " + std::to_string(place.byte);
}

// "line 12, column 3, in item "A" > "B"", the parts that are known.
std::string WhereWords(const FilePlace& place, const ItemPath& item) {
  std::string words = place.byte >= 0 ? PlaceWords(place) : std::string();
  if (!item.empty()) words += (words.empty() ? "in item " : ", in item ") + DescribeItemPath(item);
  return words;
}

// Names the failure: a stray "<" before it is taken for its cause, since
// everything after one is read as tags.
void DescribeFailure(const LoadReport& report, LoadResult& result) {
  const ReadFault& fault = report.fault;
  const StrayLessThan& stray = report.stray_less_than;
  if (stray.position >= 0 && (fault.position < 0 || stray.position <= fault.position)) {
    result.place.byte = stray.position;
    result.item = stray.item;
    result.cause = DescribeStrayLessThan();
  } else if (fault.closes_parent && fault.run_start <= fault.position && !fault.item.empty()) {
    // "a<b>c" in a text reads as an item "b" whose end tag is its parent's.
    result.place.byte = fault.run_start;
    result.item.assign(fault.item.begin(), fault.item.end() - 1);
    result.cause = DescribeStrayLessThan();
  } else if (fault.code != 0) {
    result.place.byte = fault.position;
    result.item = fault.item;
    result.cause = DescribeReadFault(fault, result.record.nesting_limit);
  } else {
    result.cause = DescribeLoadError(result.code);
    if (result.code == 101 && report.open_errno != 0)
      result.cause += ": " + std::string(std::strerror(report.open_errno));
  }
}

void AddWarnings(const LoadReport& report, LoadResult& result) {
  const long stray = report.stray_less_than.position;
  for (const EndTagMismatch& mismatch : report.end_tag_mismatches) {
    // After a stray "<" the end tags are out of step with their items: no news.
    if (stray >= 0 && mismatch.position > stray) break;
    LoadWarning warning;
    warning.place.byte = mismatch.position;
    warning.item = mismatch.item;
    warning.message =
        "the end tag </" + mismatch.end_name + "> does not match the start tag <" + mismatch.start_name + ">";
    result.warnings.push_back(std::move(warning));
  }
  // A failed load names its stray "<" as the cause already.
  if (result.ok() && report.stray_less_than.position >= 0) {
    LoadWarning warning;
    warning.place.byte = report.stray_less_than.position;
    warning.item = report.stray_less_than.item;
    warning.message = DescribeStrayLessThan() + "; what follows it was read as items";
    result.warnings.push_back(std::move(warning));
  }
}

}  // namespace

std::string DescribeItemPath(const ItemPath& item) {
  std::string words;
  for (size_t i = 0; i < item.size(); ++i) {
    if (item.size() > kPathTitlesShown && i == 2) {
      words += " > (" + std::to_string(item.size() - kPathTitlesShown) + " more)";
      i = item.size() - (kPathTitlesShown - 2);
    }
    if (!words.empty()) words += " > ";
    words += "\"" + item[i] + "\"";
  }
  return words;
}

std::vector<std::string> WarningMessages(const LoadResult& result) {
  std::vector<std::string> messages;
  for (const LoadWarning& warning : result.warnings) messages.push_back(warning.message);
  return messages;
}

LoadResult LoadDatasetFile(const std::string& path, DataItem& root, bool do254_mode, bool item_lines) {
  LoadResult result;
  LoadReport report;
  CollectingDiagnostics lines;
  ClearLoadError();
  result.code = LoadDatasetReporting(path, root, do254_mode, report, lines, item_lines);
  result.item_lines.swap(report.item_lines);
  result.reader_lines = lines.Lines();
  result.record = LastLoadError();
  ClearLoadError();
  result.markings = report.markings;
  if (!result.ok()) DescribeFailure(report, result);
  AddWarnings(report, result);

  std::vector<FilePlace*> places;
  if (result.place.byte >= 0) places.push_back(&result.place);
  for (LoadWarning& warning : result.warnings) places.push_back(&warning.place);
  LocatePlaces(path, places);

  for (LoadWarning& warning : result.warnings) {
    warning.message = path + ": " + WhereWords(warning.place, warning.item) + ": " + warning.message;
  }
  if (!result.ok()) {
    const std::string where = WhereWords(result.place, result.item);
    result.place_and_cause = (where.empty() ? "" : where + ": ") + result.cause;
    result.message =
        "cannot load " + path + ": " + result.place_and_cause + " (error code #" + std::to_string(result.code) + ")";
  }
  return result;
}

}  // namespace rurirud
