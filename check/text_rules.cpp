// The rules on the words of item texts: how many "shall" a requirement holds, where else "shall" stands, what a derived
// requirement says, and texts left TBD.
#include <array>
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

// A word of lower-case letters to be found in any letter case, by
// Horspool's skips: most bytes of a text are never looked at twice, and
// many not at all.
class FoldedWord {
 public:
  explicit FoldedWord(std::string_view word) : word_(word) {
    shift_.fill(static_cast<unsigned char>(word.size()));
    for (size_t k = 0; k + 1 < word.size(); ++k) {
      const auto skip = static_cast<unsigned char>(word.size() - 1 - k);
      shift_[static_cast<unsigned char>(word[k])] = skip;
      shift_[static_cast<unsigned char>(word[k] - 'a' + 'A')] = skip;
    }
  }

  // The first place at or after `from` where the word stands, or npos.
  size_t Find(std::string_view text, size_t from) const {
    const size_t last = word_.size() - 1;
    for (size_t at = from; at + last < text.size();) {
      const char end = text[at + last];
      if (Lower(end) == word_[last] && WordAt(text, at, word_)) return at;
      at += shift_[static_cast<unsigned char>(end)];
    }
    return std::string_view::npos;
  }
  size_t size() const { return word_.size(); }

 private:
  std::string_view word_;
  std::array<unsigned char, 256> shift_;
};

const FoldedWord& Shall() {
  static const FoldedWord word("shall");
  return word;
}

const FoldedWord& Safety() {
  static const FoldedWord word("safety");
  return word;
}

// How many times "shall" stands as a word in the text outside its trace
// blocks, counted up to `enough`.
int CountShall(std::string_view text, const std::vector<TraceBlock>& blocks, int enough) {
  const FoldedWord& shall = Shall();
  size_t block = 0;
  int count = 0;
  for (size_t at = shall.Find(text, 0); at != std::string_view::npos && count < enough; at = shall.Find(text, at)) {
    while (block < blocks.size() && blocks[block].end <= at) ++block;
    if (block < blocks.size() && blocks[block].open <= at) {
      at = blocks[block].end;
      continue;
    }
    const size_t end = at + shall.size();
    if ((at > 0 && IsLetter(text[at - 1])) || (end < text.size() && IsLetter(text[end]))) {
      ++at;
      continue;
    }
    ++count;
    at = end;
  }
  return count;
}

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// Whether the text names the safety assessment, in any letter case and
// with any white space between the two words.
bool NamesSafetyAssessment(std::string_view text) {
  const FoldedWord& safety = Safety();
  for (size_t at = safety.Find(text, 0); at != std::string_view::npos; at = safety.Find(text, at + 1)) {
    size_t next = at + safety.size();
    if (next >= text.size() || !IsBlank(text[next])) continue;
    while (next < text.size() && IsBlank(text[next])) ++next;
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
    if (!NamesSafetyAssessment(text)) continue;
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

void CheckShall(RuleContext& context, int item, std::vector<TraceBlock>& blocks) {
  const TraceNode& node = context.graph().Node(item);
  const std::string& text = context.graph().Item(item).text;
  const bool requirement = IsRequirement(node.kind);
  if (!requirement && node.kind != TraceKind::kTestCase && node.kind != TraceKind::kDesign) return;
  TraceBlocks(text, blocks);
  if (requirement) {
    if (CountShall(text, blocks, 2) > 1) {
      context.Add("several-shall", item, "says \"shall\" more than once: give each requirement an item of its own");
    }
    return;
  }
  if (CountShall(text, blocks, 1) == 0) return;
  if (node.kind == TraceKind::kTestCase) {
    context.Add("shall-outside-requirement", item,
                "says \"shall\", but is a test case: a requirement there is counted by no one; state it in a "
                "requirement item");
  } else {
    context.Add("shall-outside-requirement", item,
                "says \"shall\", but is a design element: a requirement there is counted by no one; state it in a "
                "requirement item");
  }
}

}  // namespace

void CheckTexts(RuleContext& context) {
  const TraceGraph& graph = context.graph();
  const std::vector<char> given = context.Enabled("derived-not-in-safety-assessment")
                                      ? LabelsGivenToSafetyAssessment(graph)
                                      : std::vector<char>(graph.NameCount(), 0);
  std::vector<TraceBlock> blocks;
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    const int item = static_cast<int>(i);
    const TraceNode& node = graph.Node(item);
    const DataItem& data = graph.Item(item);
    CheckShall(context, item, blocks);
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
