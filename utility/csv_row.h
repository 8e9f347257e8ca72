// Writing CSV rows whose fields are all enclosed in double quotes. A double
// quote inside a field is written as two, so spreadsheets read the row as
// written (RFC 4180); every other character is written as it is.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace rurirud::utility {

class CsvRow {
 public:
  explicit CsvRow(std::FILE* file) : file_(file) {}

  // One field: the words joined by single spaces.
  CsvRow& Field(std::initializer_list<std::string_view> words);

  // A field built piece by piece.
  CsvRow& BeginField();
  CsvRow& Append(std::string_view text);
  CsvRow& EndField();

  // Ends the row with a line feed.
  void End();

 private:
  std::FILE* file_;
  bool first_field_ = true;
};

}  // namespace rurirud::utility
