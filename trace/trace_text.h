// Reading the trace facts of one item's text and title: the labels it carries and the names its trace blocks list.
#pragma once

#include <string_view>
#include <vector>

namespace rurirud {

// A label holds letters, digits, '-', '_' and '.' only.
bool IsLabelCharacter(char c);

// One name of a trace block. `bracketed`: it was written "[SR1]" (a label
// the author meant), not "SR1" or "fq_probe.c".
struct TracedName {
  std::string_view text;
  bool bracketed = false;
};

// The names of one trace text, split at commas, semicolons and white space;
// brackets around a name are dropped (a lone "[" or "]" too, so "[SR1 SR2]"
// names SR1 and SR2). Empty names are left out.
void SplitTraceText(std::string_view trace, std::vector<TracedName>& names);

// Every trace block of a text, "<trace>" ... "</trace>" in exactly these
// letters, as the ranges [open, end) they take in the text, the tags
// included. A "<trace>" without a closing tag runs to the end of the text
// and gives `unterminated`; it lists no names.
struct TraceBlock {
  size_t open = 0;
  size_t end = 0;
  bool terminated = true;
  std::string_view inner;  // the trace text, between the tags
};
std::vector<TraceBlock> TraceBlocks(std::string_view text);
// The same into `blocks`, which is cleared first (and keeps its capacity).
void TraceBlocks(std::string_view text, std::vector<TraceBlock>& blocks);

// The labels that begin lines of `text` outside its trace blocks: "[SR1]",
// after spaces or tabs at most. "[SR1]" in the middle of a line is no label.
void LineLabels(std::string_view text, const std::vector<TraceBlock>& blocks, std::vector<std::string_view>& labels);

// Both in one pass over the text: its trace blocks into `blocks` (cleared
// first) and its line labels appended to `labels`, as TraceBlocks and
// LineLabels give them.
void ReadTraceText(std::string_view text, std::vector<TraceBlock>& blocks, std::vector<std::string_view>& labels);

// The first line of `text` that begins with "[" but gives no label (such as
// "[SR 1] ..." or "[]"), up to its end or 40 bytes; empty when none does.
std::string_view FirstLineLikeALabel(std::string_view text, const std::vector<TraceBlock>& blocks);

// The identifier that begins a title, such as "TC-001" of "TC-001 Accuracy":
// label characters only, with at least one letter and one digit; empty
// when the title begins otherwise.
std::string_view TitleIdentifier(std::string_view title);

}  // namespace rurirud
