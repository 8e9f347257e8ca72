// Splitting an imported object's item text into its own text, its type and its other attributes.
#include "reqif/imported_text.h"

#include <algorithm>
#include <string>

namespace rurirud::reqif {

namespace {

// Takes an imported item text apart without copying: the label line is cut from the front, the
// attributes line from the end, and that line is split into a type and name-value pairs. The
// results are views into the caller's text, which must outlive them.
constexpr std::string_view kAttributesLine = "Attributes: ";

std::string_view TrimEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

ImportedText SplitImportedText(std::string_view text, std::string_view label) {
  ImportedText out;
  text = TrimEnd(text);
  // The bracketed label must fill its line: for label R1, "[R1] more" stays part of the text.
  if (!label.empty() && text.size() >= label.size() + 2 && text[0] == '[' && text.substr(1, label.size()) == label &&
      text[label.size() + 1] == ']' && (text.size() == label.size() + 2 || text[label.size() + 2] == '\n')) {
    // Three more than the label covers both brackets and the newline; "[R1]" alone has no newline,
    // hence the minimum.
    text.remove_prefix(std::min(text.size(), label.size() + 3));
  }
  size_t line = text.rfind(std::string("\n").append(kAttributesLine));
  if (line != std::string_view::npos) {
    ++line;
  } else if (text.substr(0, kAttributesLine.size()) == kAttributesLine) {
    line = 0;
  }
  // A line break after the match means it is not the last line, so everything counts as text.
  if (line == std::string_view::npos || text.find('\n', line) != std::string_view::npos) {
    out.text = text;
    return out;
  }
  out.text = TrimEnd(text.substr(0, line));
  std::string_view rest = text.substr(line + kAttributesLine.size());
  // Entries are "NAME: VALUE" joined by "; "; a piece without ": " goes on the value before it.
  while (!rest.empty()) {
    size_t end = rest.find("; ");
    std::string_view piece = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    const size_t colon = piece.find(": ");
    if (colon == std::string_view::npos && !out.attributes.empty()) {
      std::string_view& value = out.attributes.back().second;
      // Pieces lie in one buffer, so the value is stretched over the separator: "A: x; y" gives A
      // the value "x; y".
      value = std::string_view(value.data(), static_cast<size_t>(piece.data() + piece.size() - value.data()));
      continue;
    }
    const std::string_view name = colon == std::string_view::npos ? piece : piece.substr(0, colon);
    const std::string_view value = colon == std::string_view::npos ? std::string_view() : piece.substr(colon + 2);
    if (name == "Type" && out.type.empty() && out.attributes.empty()) {
      out.type = value;
    } else {
      out.attributes.emplace_back(name, value);
    }
  }
  return out;
}

}  // namespace rurirud::reqif
