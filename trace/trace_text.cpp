// Labels, trace blocks and the names they list, read from one item.
#include "trace/trace_text.h"

#include <string.h>

namespace rurirud {

namespace {

constexpr std::string_view kOpenTag = "<trace>";
constexpr std::string_view kCloseTag = "</trace>";

bool IsSeparator(char c) { return c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Calls visit(line_start, line_end) for each line whose start lies outside
// the trace blocks; the walk jumps from one line feed to the next.
template <typename Visit>
void ForEachLineOutsideBlocks(std::string_view text, const std::vector<TraceBlock>& blocks, Visit visit) {
  size_t block = 0;
  size_t start = 0;
  while (start <= text.size()) {
    const void* feed = ::memchr(text.data() + start, '\n', text.size() - start);
    const size_t end = feed ? static_cast<size_t>(static_cast<const char*>(feed) - text.data()) : text.size();
    while (block < blocks.size() && blocks[block].end <= start) ++block;
    const bool inside = block < blocks.size() && blocks[block].open <= start;
    if (!inside && visit(start, end)) return;
    start = end + 1;
  }
}

// The label of the line [start, end), or empty; `bracket` receives where
// its "[" stands (npos when the line does not begin with one).
std::string_view LabelOfLine(std::string_view text, size_t start, size_t end, size_t& bracket) {
  size_t at = start;
  while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
  bracket = at < end && text[at] == '[' ? at : std::string_view::npos;
  if (bracket == std::string_view::npos) return {};
  size_t close = at + 1;
  while (close < end && IsLabelCharacter(text[close])) ++close;
  if (close >= end || text[close] != ']' || close == at + 1) return {};
  return text.substr(at + 1, close - at - 1);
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
  size_t from = 0;
  while (from < text.size()) {
    const size_t open = text.find(kOpenTag, from);
    if (open == std::string_view::npos) break;
    const size_t inner = open + kOpenTag.size();
    const size_t close = text.find(kCloseTag, inner);
    TraceBlock block;
    block.open = open;
    if (close == std::string_view::npos) {
      block.end = text.size();
      block.terminated = false;
      blocks.push_back(block);
      break;
    }
    block.end = close + kCloseTag.size();
    block.inner = text.substr(inner, close - inner);
    blocks.push_back(block);
    from = block.end;
  }
}

void LineLabels(std::string_view text, const std::vector<TraceBlock>& blocks, std::vector<std::string_view>& labels) {
  if (text.find('[') == std::string_view::npos) return;
  ForEachLineOutsideBlocks(text, blocks, [&](size_t start, size_t end) {
    size_t bracket;
    const std::string_view label = LabelOfLine(text, start, end, bracket);
    if (!label.empty()) labels.push_back(label);
    return false;
  });
}

std::string_view FirstLineLikeALabel(std::string_view text, const std::vector<TraceBlock>& blocks) {
  std::string_view found;
  if (text.find('[') == std::string_view::npos) return found;
  ForEachLineOutsideBlocks(text, blocks, [&](size_t start, size_t end) {
    size_t bracket;
    if (!LabelOfLine(text, start, end, bracket).empty() || bracket == std::string_view::npos) return false;
    size_t stop = text.find(']', bracket);
    stop = stop == std::string_view::npos || stop >= end ? end : stop + 1;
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
