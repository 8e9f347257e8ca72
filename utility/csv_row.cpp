/*
 * Streams a CSV row straight to a file, every field in double quotes; Field covers the usual case,
 * while BeginField, Append and EndField build one field from pieces, in that order.
 */
#include "csv_row.h"

#include <cstring>

namespace rurirud::utility {

CsvRow& CsvRow::Field(std::initializer_list<std::string_view> words) {
  BeginField();
  bool first = true;
  for (std::string_view word : words) {
    if (!first) std::fputc(' ', file_);
    Append(word);
    first = false;
  }
  return EndField();
}

CsvRow& CsvRow::BeginField() {
  if (!first_field_) std::fputc(',', file_);
  first_field_ = false;
  std::fputc('"', file_);
  return *this;
}

CsvRow& CsvRow::Append(std::string_view text) {
  while (!text.empty()) {
    std::size_t quote = text.find('"');
    if (quote == std::string_view::npos) {
      std::fwrite(text.data(), 1, text.size(), file_);
      break;
    }
    // Writes up to and including the quote, then a second one: a"b becomes a""b.
    std::fwrite(text.data(), 1, quote + 1, file_);
    std::fputc('"', file_);
    text.remove_prefix(quote + 1);
  }
  return *this;
}

CsvRow& CsvRow::EndField() {
  std::fputc('"', file_);
  return *this;
}

void CsvRow::End() { std::fputc('\n', file_); }

}  // namespace rurirud::utility
