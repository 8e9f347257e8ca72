// The name of a folder that a build or a publish makes beside its dataset file.
#include "docgen/dataset_folder_name.h"

#include <cstdio>

namespace rurirud {

namespace {
constexpr char kDatasetEnding[] = ".xml";
// Without the terminating null that sizeof counts, so 4.
constexpr size_t kDatasetEndingLength = sizeof kDatasetEnding - 1;
constexpr char kDateFormat[] = "-%04d%02d%02d";
}  // namespace

std::tm LocalDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string FolderBesideDataset(const std::string& dataset_path, const std::string& ending, const std::tm* date) {
  // The length test must come first, as the subtraction would wrap around for a shorter path. Case
  // counts: "a.XML" gives an empty result.
  if (dataset_path.size() < kDatasetEndingLength ||
      dataset_path.compare(dataset_path.size() - kDatasetEndingLength, kDatasetEndingLength, kDatasetEnding) != 0) {
    return "";
  }
  std::string folder = dataset_path.substr(0, dataset_path.size() - kDatasetEndingLength);
  if (date != nullptr) {
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0: 124, 2 and day 5 give "-20240305", which goes
    // before the ending.
    std::snprintf(stamp, sizeof stamp, kDateFormat, date->tm_year + 1900, date->tm_mon + 1, date->tm_mday);
    folder += stamp;
  }
  return folder + ending;
}

}  // namespace rurirud
