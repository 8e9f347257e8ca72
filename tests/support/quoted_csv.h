// A strict reader of CSV whose every field is quoted, for checking the
// tables the programs write (the utility's matrices, the compliance matrix).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rurirud::testing {

using CsvTable = std::vector<std::vector<std::string>>;

// Every field must be quoted; "" inside a field is one double quote; fields
// are split by commas and every record ends with `record_end` ("\n" or
// "\r\n"), the last one too. Gives nothing when the text is not such a
// table, and then says where in `problem` when one is given.
std::optional<CsvTable> ReadQuotedCsv(const std::string& text, const std::string& record_end = "\n",
                                      std::string* problem = nullptr);

}  // namespace rurirud::testing
