// A strict reader of CSV whose every field is quoted.
#include "tests/support/quoted_csv.h"

namespace rurirud::testing {

std::optional<CsvTable> ReadQuotedCsv(const std::string& text, const std::string& record_end, std::string* problem) {
  auto refuse = [&](const std::string& why) -> std::optional<CsvTable> {
    if (problem != nullptr) *problem = why;
    return std::nullopt;
  };
  CsvTable rows;
  size_t i = 0;
  // Empty text skips this loop and gives a table without rows, not a refusal.
  while (i < text.size()) {
    std::vector<std::string> row;
    for (;;) {
      // This also runs after each comma, so text that stops right after a comma is refused.
      if (i >= text.size() || text[i] != '"') return refuse("field without quotes at byte " + std::to_string(i));
      ++i;
      std::string field;
      for (;;) {
        if (i >= text.size()) return refuse("unterminated field");
        if (text[i] == '"') {
          // A doubled quote is data and a single one closes the field: "a""b" is read as a"b.
          if (i + 1 < text.size() && text[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // Commas and line breaks between the quotes are copied as data.
        field += text[i++];
      }
      row.push_back(field);
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      // At the end of the text, i equals text.size(), which compare accepts; a missing final "\n"
      // then simply fails to match.
      if (text.compare(i, record_end.size(), record_end) == 0) {
        i += record_end.size();
        break;
      }
      return refuse("a field ends without a comma or the record's end at byte " + std::to_string(i));
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace rurirud::testing
