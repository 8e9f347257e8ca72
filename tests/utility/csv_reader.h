// A strict RFC 4180 reader for checking the matrices the utility writes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rurirud::testing {

using CsvTable = std::vector<std::vector<std::string>>;

// Every field must be quoted; "" inside a field is one double quote. Gives
// nothing when the text is not such a table.
inline std::optional<CsvTable> ReadQuotedCsv(const std::string& text) {
  CsvTable rows;
  size_t i = 0;
  while (i < text.size()) {
    std::vector<std::string> row;
    for (;;) {
      if (text[i] != '"') return std::nullopt;
      ++i;
      std::string field;
      for (;;) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += text[i++];
      }
      row.push_back(field);
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size() && text[i] == '\n') {
        ++i;
        break;
      }
      return std::nullopt;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace rurirud::testing
