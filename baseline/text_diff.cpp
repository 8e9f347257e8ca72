// Line and word differences by longest common subsequence.
#include "baseline/text_diff.h"

#include <algorithm>
#include <cstdint>

namespace rurirud {

namespace {

using Tokens = std::vector<std::string_view>;

enum class Op { Same, Removed, Added };
struct Edit {
  Op op;
  size_t old_index;
  size_t new_index;
};

// Beyond this many table cells the middle of two sequences is taken as
// replaced whole: a text rewritten throughout reads as removed and added.
constexpr size_t kMaxTableCells = 4u << 20;

// Common prefix and suffix first; a table over what is left between them.
std::vector<Edit> Diff(const Tokens& a, const Tokens& b) {
  std::vector<Edit> edits;
  size_t prefix = 0;
  while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
         a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix]) {
    ++suffix;
  }
  for (size_t i = 0; i < prefix; ++i) edits.push_back({Op::Same, i, i});
  const size_t n = a.size() - prefix - suffix;
  const size_t m = b.size() - prefix - suffix;
  if (n > 0 && m > 0 && (n + 1) * (m + 1) <= kMaxTableCells) {
    // lengths[i][j]: longest common run of a[prefix+i..] and b[prefix+j..].
    std::vector<uint32_t> lengths((n + 1) * (m + 1), 0);
    auto at = [&lengths, m](size_t i, size_t j) -> uint32_t& { return lengths[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;) {
      for (size_t j = m; j-- > 0;) {
        at(i, j) = a[prefix + i] == b[prefix + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
      }
    }
    size_t i = 0;
    size_t j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && a[prefix + i] == b[prefix + j]) {
        edits.push_back({Op::Same, prefix + i++, prefix + j++});
      } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
        edits.push_back({Op::Removed, prefix + i++, 0});
      } else {
        edits.push_back({Op::Added, 0, prefix + j++});
      }
    }
  } else {
    for (size_t i = 0; i < n; ++i) edits.push_back({Op::Removed, prefix + i, 0});
    for (size_t j = 0; j < m; ++j) edits.push_back({Op::Added, 0, prefix + j});
  }
  for (size_t k = 0; k < suffix; ++k) edits.push_back({Op::Same, a.size() - suffix + k, b.size() - suffix + k});
  return edits;
}

Tokens Lines(std::string_view text) {
  Tokens lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Runs of white space and runs of anything else, so that the pieces put
// together give the line back.
Tokens Words(std::string_view line) {
  Tokens words;
  size_t start = 0;
  while (start < line.size()) {
    const bool space = IsSpace(line[start]);
    size_t end = start + 1;
    while (end < line.size() && IsSpace(line[end]) == space) ++end;
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  return words;
}

void AddPiece(std::vector<WordPiece>& pieces, WordPiece::Kind kind, std::string_view text) {
  if (!pieces.empty() && pieces.back().kind == kind) {
    pieces.back().text += text;
  } else {
    pieces.push_back(WordPiece{kind, std::string(text)});
  }
}

// Table cells that the word differences of one text may use together, so
// that a long text with every long line changed stays quick: past it, lines
// read as removed and added whole.
constexpr size_t kWordBudget = 16u << 20;

// The line word by word when at least half of its words stayed; otherwise
// the line reads better removed and added whole.
bool WordDiff(std::string_view old_line, std::string_view new_line, std::vector<WordPiece>& pieces, size_t& budget) {
  const Tokens a = Words(old_line);
  const Tokens b = Words(new_line);
  const size_t cells = (a.size() + 1) * (b.size() + 1);
  if (cells > budget) return false;
  budget -= cells;
  size_t same_words = 0;
  size_t words = 0;
  for (std::string_view w : a) words += IsSpace(w[0]) ? 0 : 1;
  const std::vector<Edit> edits = Diff(a, b);
  for (const Edit& e : edits) {
    if (e.op == Op::Same && !IsSpace(a[e.old_index][0])) ++same_words;
  }
  if (words == 0 || same_words * 2 < words) return false;
  for (const Edit& e : edits) {
    switch (e.op) {
      case Op::Same:
        AddPiece(pieces, WordPiece::Same, a[e.old_index]);
        break;
      case Op::Removed:
        AddPiece(pieces, WordPiece::Removed, a[e.old_index]);
        break;
      case Op::Added:
        AddPiece(pieces, WordPiece::Added, b[e.new_index]);
        break;
    }
  }
  return true;
}

}  // namespace

std::vector<DiffLine> DiffText(std::string_view old_text, std::string_view new_text) {
  const Tokens a = Lines(old_text);
  const Tokens b = Lines(new_text);
  const std::vector<Edit> edits = Diff(a, b);
  std::vector<DiffLine> lines;
  size_t budget = kWordBudget;
  size_t k = 0;
  while (k < edits.size()) {
    if (edits[k].op == Op::Same) {
      const std::string line(a[edits[k].old_index]);
      lines.push_back(DiffLine{DiffLine::Same, line, line, {}});
      ++k;
      continue;
    }
    // A block of removed and added lines: pair them in order, word by word
    // where that reads better.
    std::vector<size_t> removed;
    std::vector<size_t> added;
    while (k < edits.size() && edits[k].op != Op::Same) {
      if (edits[k].op == Op::Removed) removed.push_back(edits[k].old_index);
      if (edits[k].op == Op::Added) added.push_back(edits[k].new_index);
      ++k;
    }
    std::vector<DiffLine> paired;
    std::vector<DiffLine> removed_lines;
    std::vector<DiffLine> added_lines;
    const size_t pairs = std::min(removed.size(), added.size());
    bool all_paired = true;
    for (size_t p = 0; p < pairs; ++p) {
      DiffLine line{DiffLine::Changed, std::string(a[removed[p]]), std::string(b[added[p]]), {}};
      if (!WordDiff(a[removed[p]], b[added[p]], line.words, budget)) {
        all_paired = false;
        break;
      }
      paired.push_back(std::move(line));
    }
    if (all_paired) {
      lines.insert(lines.end(), paired.begin(), paired.end());
      for (size_t p = pairs; p < removed.size(); ++p)
        lines.push_back({DiffLine::Removed, std::string(a[removed[p]]), {}, {}});
      for (size_t p = pairs; p < added.size(); ++p)
        lines.push_back({DiffLine::Added, {}, std::string(b[added[p]]), {}});
    } else {
      for (size_t r : removed) lines.push_back({DiffLine::Removed, std::string(a[r]), {}, {}});
      for (size_t d : added) lines.push_back({DiffLine::Added, {}, std::string(b[d]), {}});
    }
  }
  return lines;
}

}  // namespace rurirud
