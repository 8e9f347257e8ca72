// The header block of a compliance matrix: which matrix, of which dataset and baseline, when and by whom.
#pragma once

#include <string>

#include "dataset/data_item.h"

namespace rurirud {

struct MatrixHeader {
  std::string identifier;   // e.g. "fuel-quantity-compliance-B"
  std::string dataset;      // the dataset's file name
  std::string baseline;     // e.g. "CRC-32 1a2b3c4d of 123456 bytes"; "" when the file could not be read
  std::string level;        // "A".."D"
  std::string date;         // the day the matrix was made, YYYY-MM-DD
  std::string prepared_by;  // from the front matter ("Prepared By", else "Author"); "" when absent or TBD
  std::string approved_by;  // from the front matter ("Approved By"); "" when absent or TBD
};

// The header of the matrix at `level` of the dataset file `dataset_path`
// loaded as `root`, dated `date`.
MatrixHeader MakeMatrixHeader(const std::string& dataset_path, const DataItem& root, char level,
                              const std::string& date);

// "CRC-32 1a2b3c4d of 123456 bytes" of the file's bytes; "" when it cannot be read.
std::string FileBaseline(const std::string& path);

// Today's local date, YYYY-MM-DD.
std::string TodayIsoDate();

}  // namespace rurirud
