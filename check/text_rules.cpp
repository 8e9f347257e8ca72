// The rules on the words of item texts: how many "shall" a requirement holds, where else "shall" stands, what a derived
// requirement says, and texts left TBD.
#include <string>

#include "check/rule_context.h"
#include "trace/trace_text.h"

namespace rurirud {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `word` (lower case) stands at `at` of `text`, in any letter case.
bool WordAt(std::string_view text, size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (Lower(text[at + k]) != word[k]) return false;
  }
  return true;
}

// How many times "shall" stands as a word in the text outside its trace
// blocks, counted up to `enough`.
int CountShall(std::string_view text, int enough) {
  const std::vector<TraceBlock> blocks = TraceBlocks(text);
  size_t block = 0;
  int count = 0;
  for (size_t at = 0; at + 5 <= text.size() && count < enough; ++at) {
    if (Lower(text[at]) != 's') continue;
    while (block < blocks.size() && blocks[block].end <= at) ++block;
    if (block < blocks.size() && blocks[block].open <= at) {
      at = blocks[block].end - 1;
      continue;
    }
    if (!WordAt(text, at, "shall")) continue;
    if ((at > 0 && IsLetter(text[at - 1])) || (at + 5 < text.size() && IsLetter(text[at + 5]))) continue;
    ++count;
    at += 4;
  }
  return count;
}

// Whether the text names the safety assessment, in any letter case and
// with any white space between the two words.
bool NamesSafetyAssessment(std::string_view text) {
  for (size_t at = 0; at + 6 <= text.size(); ++at) {
    if (Lower(text[at]) != 's' || !WordAt(text, at, "safety")) continue;
    size_t next = at + 6;
    if (next >= text.size() || (text[next] != ' ' && text[next] != '\n' && text[next] != '\t')) continue;
    while (next < text.size() && (text[next] == ' ' || text[next] == '\n' || text[next] == '\t')) ++next;
    if (WordAt(text, next, "assessment")) return true;
  }
  return false;
}

// "TBD" or "(TBD)", white space around it aside: the framework's placeholder,
// which the author has not replaced. An empty text is no such mark.
bool IsTbd(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  return text == "TBD" || text == "(TBD)";
}

// The labels that some text names together with the safety assessment,
// such as a feedback section: "SR4 was given to the safety assessment".
std::vector<char> LabelsGivenToSafetyAssessment(const TraceGraph& graph) {
  std::vector<char> given(graph.NameCount(), 0);
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    const std::string& text = graph.Item(static_cast<int>(i)).text;
    if (text.find("afety") == std::string::npos || !NamesSafetyAssessment(text)) continue;
    size_t at = 0;
    while (at < text.size()) {
      while (at < text.size() && !IsLabelCharacter(text[at])) ++at;
      size_t end = at;
      while (end < text.size() && IsLabelCharacter(text[end])) ++end;
      const int name = graph.FindName(std::string_view(text).substr(at, end - at));
      if (name >= 0) given[static_cast<size_t>(name)] = 1;
      at = end;
    }
  }
  return given;
}

bool GivenToSafetyAssessment(const TraceGraph& graph, int item, const std::vector<char>& given) {
  if (NamesSafetyAssessment(graph.Item(item).text)) return true;
  for (int label : graph.Labels(item)) {
    if (given[static_cast<size_t>(label)]) return true;
  }
  return false;
}

void CheckShall(RuleContext& context, int item) {
  const TraceNode& node = context.graph().Node(item);
  const std::string& text = context.graph().Item(item).text;
  if (IsRequirement(node.kind)) {
    if (CountShall(text, 2) > 1) {
      context.Add("several-shall", item, "says \"shall\" more than once: give each requirement an item of its own");
    }
    return;
  }
  if ((node.kind == TraceKind::kTestCase || node.kind == TraceKind::kDesign) && CountShall(text, 1) > 0) {
    context.Add("shall-outside-requirement", item,
                std::string("says \"shall\", but is a ") + TraceKindName(node.kind) +
                    ": a requirement there is counted by no one; state it in a requirement item");
  }
}

}  // namespace

void CheckTexts(RuleContext& context) {
  const TraceGraph& graph = context.graph();
  const std::vector<char> given = context.Enabled("derived-not-in-safety-assessment")
                                      ? LabelsGivenToSafetyAssessment(graph)
                                      : std::vector<char>(graph.NameCount(), 0);
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    const int item = static_cast<int>(i);
    const TraceNode& node = graph.Node(item);
    const DataItem& data = graph.Item(item);
    if (node.kind != TraceKind::kNotTraceable) CheckShall(context, item);
    if (node.derived && !GivenToSafetyAssessment(graph, item, given)) {
      context.Add("derived-not-in-safety-assessment", item,
                  "is a derived requirement, but neither its text nor another names it together with the "
                  "safety assessment it must be given to");
    }
    if (node.kind != TraceKind::kNotTraceable && data.child == nullptr && context.AtLevel(item) && IsTbd(data.text)) {
      context.Add("tbd-at-level", item,
                  std::string("is needed at level ") + context.options().level + " and its text is still TBD");
    }
  }
}

}  // namespace rurirud
