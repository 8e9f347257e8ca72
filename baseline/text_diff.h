// The changed lines of an item's text, with the changed words inside a line
// where most of the line stayed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rurirud {

struct WordPiece {
  enum Kind { Same, Removed, Added } kind;
  std::string text;  // words with the white space between them
};

struct DiffLine {
  enum Kind { Same, Removed, Added, Changed } kind;
  std::string old_text;          // Same, Removed, Changed
  std::string new_text;          // Same, Added, Changed
  std::vector<WordPiece> words;  // Changed: the line word by word
};

// Every line of both texts in order, unchanged ones included (the reports
// keep only those next to a change).
std::vector<DiffLine> DiffText(std::string_view old_text, std::string_view new_text);

}  // namespace rurirud
