// The rules on the words of item texts: how many "shall" a requirement holds, where else "shall" stands, what a derived
// requirement says, and texts left TBD.
#include <cstdint>
#include <cstring>
#include <string>

#include "base/byte_class.h"  // RURIRUD_SSE2_SCAN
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

constexpr uint64_t kOnes = 0x0101010101010101ull;

// The high bit of each byte of `x` that is zero, exactly.
uint64_t ZeroBytes(uint64_t x) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The high bit of each byte that is the lower-case letter `letter` in
// either case (a byte with 0x20 set is that letter's lower case only for
// the letter and its capital).
uint64_t LetterBytes(uint64_t word, char letter) {
  return ZeroBytes((word | kOnes * 0x20) ^ (kOnes * static_cast<unsigned char>(letter)));
}

// Calls visit(at) for each "s" of the text, in any letter case, that is
// followed by an "h" or an "a" ("shall" and "safety" begin so), in order,
// until it gives false. Eight bytes at a time: most words of a text hold no
// such pair and are passed without a branch per byte.
template <typename Visit>
void ForEachShOrSa(std::string_view text, Visit visit) {
  const char* data = text.data();
  const size_t size = text.size();
  size_t at = 0;
#ifdef RURIRUD_SSE2_SCAN
  // Sixteen bytes at a time where SSE2 is there.
  const __m128i lower = _mm_set1_epi8(0x20);
  for (; at + 17 <= size; at += 16) {
    const __m128i word = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at)), lower);
    const __m128i next = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + 1)), lower);
    const __m128i pairs =
        _mm_and_si128(_mm_cmpeq_epi8(word, _mm_set1_epi8('s')),
                      _mm_or_si128(_mm_cmpeq_epi8(next, _mm_set1_epi8('h')), _mm_cmpeq_epi8(next, _mm_set1_epi8('a'))));
    for (unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(pairs)); mask != 0; mask &= mask - 1) {
      if (!visit(at + static_cast<size_t>(__builtin_ctz(mask)))) return;
    }
  }
#endif
  for (; at + 9 <= size; at += 8) {
    uint64_t word;
    uint64_t next;  // the bytes that follow each byte of `word`
    std::memcpy(&word, data + at, 8);
    std::memcpy(&next, data + at + 1, 8);
    uint64_t pairs = LetterBytes(word, 's') & (LetterBytes(next, 'h') | LetterBytes(next, 'a'));
    if constexpr (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__) {
      // The bit order below takes byte 0 as the lowest.
      pairs = __builtin_bswap64(pairs);
    }
    for (; pairs != 0; pairs &= pairs - 1) {
      if (!visit(at + static_cast<size_t>(__builtin_ctzll(pairs) >> 3))) return;
    }
  }
  for (; at < size; ++at) {
    if ((data[at] | 0x20) == 's' && !visit(at)) return;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// "safety", white space, "assessment", in any letter case, at `at`.
bool SafetyAssessmentAt(std::string_view text, size_t at) {
  if (!WordAt(text, at, "safety")) return false;
  size_t next = at + 6;
  if (next >= text.size() || !IsBlank(text[next])) return false;
  while (next < text.size() && IsBlank(text[next])) ++next;
  return WordAt(text, next, "assessment");
}

// What one reading of a text finds.
struct TextWords {
  int shall = 0;                   // "shall" as a word outside trace blocks, counted up to the number asked for
  bool safety_assessment = false;  // the text names the safety assessment
};

// Reads the text once for both words; `enough`: how many "shall" to count
// (0: none).
TextWords ReadWords(std::string_view text, int enough, const std::vector<TraceBlock>& blocks) {
  TextWords words;
  size_t block = 0;
  ForEachShOrSa(text, [&](size_t at) {
    if (!words.safety_assessment && SafetyAssessmentAt(text, at)) words.safety_assessment = true;
    if (words.shall < enough && WordAt(text, at, "shall")) {
      const size_t end = at + 5;
      const bool word = !(at > 0 && IsLetter(text[at - 1])) && !(end < text.size() && IsLetter(text[end]));
      while (word && block < blocks.size() && blocks[block].end <= at) ++block;
      if (word && !(block < blocks.size() && blocks[block].open <= at)) ++words.shall;
    }
    return words.shall < enough || !words.safety_assessment;
  });
  return words;
}

// "TBD" or "(TBD)", white space around it aside: the framework's placeholder,
// which the author has not replaced. An empty text is no such mark.
bool IsTbd(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  return text == "TBD" || text == "(TBD)";
}

// Marks the names a text holds (runs of label characters), for a text that
// names the safety assessment: "SR4 was given to the safety assessment".
void MarkNamesGiven(const TraceGraph& graph, std::string_view text, std::vector<char>& given) {
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && !IsLabelCharacter(text[at])) ++at;
    size_t end = at;
    while (end < text.size() && IsLabelCharacter(text[end])) ++end;
    const int name = graph.FindName(text.substr(at, end - at));
    if (name >= 0) given[static_cast<size_t>(name)] = 1;
    at = end;
  }
}

// How many "shall" the rules need counted in an item of this kind.
int ShallsNeeded(TraceKind kind) {
  if (IsRequirement(kind)) return 2;
  return kind == TraceKind::kTestCase || kind == TraceKind::kDesign ? 1 : 0;
}

void CheckShall(RuleContext& context, int item, int shall) {
  const TraceKind kind = context.graph().Node(item).kind;
  if (IsRequirement(kind)) {
    if (shall > 1) {
      context.Add("several-shall", item, "says \"shall\" more than once: give each requirement an item of its own");
    }
    return;
  }
  if (shall == 0) return;
  if (kind == TraceKind::kTestCase) {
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

void TextFacts::Resize(size_t items) {
  shall.assign(items, 0);
  names_assessment.assign(items, 0);
  tbd.assign(items, 0);
}

void TextFacts::Read(int index, const TraceNode& node, const std::vector<TraceBlock>& blocks) {
  const size_t at = static_cast<size_t>(index);
  // Only traceable items have their trace blocks read; the others count no "shall".
  const TextWords words = ReadWords(node.item->text, ShallsNeeded(node.kind), blocks);
  shall[at] = static_cast<uint8_t>(words.shall);
  names_assessment[at] = words.safety_assessment;
  tbd[at] = IsTbd(node.item->text);
}

void CheckTexts(RuleContext& context) {
  const TraceGraph& graph = context.graph();
  const TextFacts& texts = context.texts();
  const bool derived_rule = context.Enabled("derived-not-in-safety-assessment");
  // A text that names the safety assessment gives the labels it names to it.
  std::vector<char> given(graph.NameCount(), 0);
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    const int item = static_cast<int>(i);
    const TraceNode& node = graph.Node(item);
    CheckShall(context, item, texts.shall[i]);
    if (texts.names_assessment[i] && derived_rule) MarkNamesGiven(graph, node.item->text, given);
    if (!texts.tbd[i] || node.kind == TraceKind::kNotTraceable || node.item->child != nullptr) continue;
    if (context.AtLevel(item)) {
      context.Add("tbd-at-level", item,
                  std::string("is needed at level ") + context.options().level + " and its text is still TBD");
    }
  }
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    const int item = static_cast<int>(i);
    if (!graph.Node(item).derived || texts.names_assessment[i]) continue;
    bool named = false;
    for (int label : graph.Labels(item)) named = named || given[static_cast<size_t>(label)];
    if (!named) {
      context.Add("derived-not-in-safety-assessment", item,
                  "is a derived requirement, but neither its text nor another names it together with the "
                  "safety assessment it must be given to");
    }
  }
}

}  // namespace rurirud
