// Labels, trace blocks and the names they list, read from one item.
#include "trace/trace_text.h"

#include <algorithm>

#include "base/byte_class.h"

namespace rurirud {

namespace {

constexpr std::string_view kOpenTag = "<trace>";
constexpr std::string_view kCloseTag = "</trace>";

bool IsSeparator(char c) { return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Whether the "[" at `bracket` begins its line, after spaces or tabs at
// most. The blanks looked at precede this "[" only, so a text's brackets
// together cost its length.
bool BeginsLine(std::string_view text, size_t bracket) {
  size_t start = bracket;
  while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t')) --start;
  return start == 0 || text[start - 1] == '\n';
}

// The label a "[" at `bracket` opens when it begins its line, or empty.
std::string_view LabelAt(std::string_view text, size_t bracket) {
  if (!BeginsLine(text, bracket)) return {};
  size_t close = bracket + 1;
  while (close < text.size() && IsLabelCharacter(text[close])) ++close;
  if (close >= text.size() || text[close] != ']' || close == bracket + 1) return {};
  return text.substr(bracket + 1, close - bracket - 1);
}

// Whether "<trace>" stands at `at`: most "<" of a text open other markup,
// which the letter after it tells at once.
bool OpenTagAt(std::string_view text, size_t at) {
  return text.size() - at >= kOpenTag.size() && text[at + 1] == 't' && text.compare(at, kOpenTag.size(), kOpenTag) == 0;
}

// The trace block whose "<trace>" stands at `open`.
TraceBlock BlockAt(std::string_view text, size_t open) {
  const size_t inner = open + kOpenTag.size();
  const size_t close = text.find(kCloseTag, inner);
  TraceBlock block;
  block.open = open;
  if (close == std::string_view::npos) {
    block.end = text.size();
    block.terminated = false;
    return block;
  }
  block.end = close + kCloseTag.size();
  block.inner = text.substr(inner, close - inner);
  return block;
}

// Calls visit(at) for each "[" of `text` outside `blocks`, in order, until
// it gives true. A line that begins inside a block begins with no label,
// and a "[" beginning a line outside the blocks lies outside them too: so
// the brackets outside the blocks are the ones that can begin labelled lines.
template <typename Visit>
void ForEachBracketOutsideBlocks(std::string_view text, const std::vector<TraceBlock>& blocks, Visit visit) {
  size_t block = 0;
  for (size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
    while (block < blocks.size() && blocks[block].end <= at) ++block;
    if (block < blocks.size() && blocks[block].open <= at) {
      at = blocks[block].end - 1;
      continue;
    }
    if (visit(at)) return;
  }
}

}  // namespace

bool IsLabelCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

void SplitTraceText(std::string_view trace, std::vector<TracedName>& names) {
  size_t start = 0;
  while (start < trace.size()) {
    while (start < trace.size() && IsSeparator(trace[start])) ++start;
    size_t end = start;
    while (end < trace.size() && !IsSeparator(trace[end])) ++end;
    std::string_view name = trace.substr(start, end - start);
    bool bracketed = false;
    if (!name.empty() && name.front() == '[') {
      name.remove_prefix(1);
      bracketed = true;
    }
    if (!name.empty() && name.back() == ']') {
      name.remove_suffix(1);
      bracketed = true;
    }
    if (!name.empty()) names.push_back(TracedName{name, bracketed});
    start = end;
  }
}

std::vector<TraceBlock> TraceBlocks(std::string_view text) {
  std::vector<TraceBlock> blocks;
  TraceBlocks(text, blocks);
  return blocks;
}

void TraceBlocks(std::string_view text, std::vector<TraceBlock>& blocks) {
  blocks.clear();
  for (size_t open = text.find(kOpenTag); open != std::string_view::npos; open = text.find(kOpenTag, open)) {
    blocks.push_back(BlockAt(text, open));
    if (!blocks.back().terminated) break;
    open = blocks.back().end;
  }
}

void LineLabels(std::string_view text, const std::vector<TraceBlock>& blocks, std::vector<std::string_view>& labels) {
  ForEachBracketOutsideBlocks(text, blocks, [&](size_t bracket) {
    const std::string_view label = LabelAt(text, bracket);
    if (!label.empty()) labels.push_back(label);
    return false;
  });
}

void ReadTraceText(std::string_view text, std::vector<TraceBlock>& blocks, std::vector<std::string_view>& labels) {
  blocks.clear();
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* mark = begin; (mark = FindByteOfClass<ByteClass::kTraceMark>(mark, end)) < end;) {
    const size_t at = static_cast<size_t>(mark - begin);
    if (*mark == '[') {
      const std::string_view label = LabelAt(text, at);
      if (!label.empty()) labels.push_back(label);
      ++mark;
    } else if (!OpenTagAt(text, at)) {
      ++mark;
    } else {
      blocks.push_back(BlockAt(text, at));
      if (!blocks.back().terminated) break;
      mark = begin + blocks.back().end;
    }
  }
}

std::string_view FirstLineLikeALabel(std::string_view text, const std::vector<TraceBlock>& blocks) {
  std::string_view found;
  ForEachBracketOutsideBlocks(text, blocks, [&](size_t bracket) {
    if (!BeginsLine(text, bracket) || !LabelAt(text, bracket).empty()) return false;
    const size_t line_end = std::min(text.find('\n', bracket), text.size());
    size_t stop = text.find(']', bracket);
    stop = stop == std::string_view::npos || stop >= line_end ? line_end : stop + 1;
    found = text.substr(bracket, std::min<size_t>(stop - bracket, 40));
    return true;
  });
  return found;
}

std::string_view TitleIdentifier(std::string_view title) {
  const std::string_view word = title.substr(0, title.find(' '));
  bool letter = false;
  bool digit = false;
  for (char c : word) {
    if (!IsLabelCharacter(c)) return {};
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '-' && c != '_' && c != '.') {
      letter = true;
    }
  }
  return letter && digit ? word : std::string_view();
}

}  // namespace rurirud
