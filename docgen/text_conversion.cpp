#include "docgen/text_conversion.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/ascii.h"
#include "base/byte_class.h"  // with SSE2, includes emmintrin.h
#include "base/format.h"
#include "docgen/block_check.h"
#include "docgen/entity_table.h"
#include "docgen/graphic_lookup.h"
#include "docgen/graphic_source.h"
#include "docgen/inline_tags.h"
#include "docgen/output_guard.h"
#include "docgen/sgml_empty_elements.h"
#include "docgen/tag_pairing.h"

namespace rurirud {

namespace {

constexpr const char kEscapedLess[] = "&#60;";
constexpr const char kListing[] = "programlisting";

// Control characters other than tab, line feed and carriage return are
// allowed neither in XML nor by DocBook's SGML declaration (which also
// refuses DEL): WriteCharacter writes them as spaces, so no copied run may
// contain them.
constexpr bool IsForbiddenControl(unsigned char c) {
  return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F;
}

// Bytes that plain text writes as they are: ASCII other than the line
// breaks, the forbidden control characters and the three markup characters.
bool IsOrdinary(char c) { return !IsInByteClass(ByteClass::kNotPlainText, c); }

// ASCII that a DocBook block copies as it is.
bool IsCopiedAscii(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u < 0x80 && !IsForbiddenControl(u);
}

#ifdef RURIRUD_SSE2_SCAN
// End of the run of ordinary bytes that starts at `pos`, sixteen bytes at a
// time: a byte below 0x20 or from DEL on, or one of "<", ">" and "&", may
// end it; a tab, the one such byte that is ordinary, is stepped over. That
// is five compares a block; the shared scan's five ranges of this class
// take eleven operations, which slows the whole build by a tenth.
size_t OrdinaryRunEnd(std::string_view text, size_t pos) {
  const size_t size = text.size();
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  const __m128i less = _mm_set1_epi8('<');
  const __m128i greater = _mm_set1_epi8('>');
  const __m128i ampersand = _mm_set1_epi8('&');
  while (pos + 16 <= size) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + pos));
    // As signed bytes, those from 0x80 on are below 0x20 too.
    const __m128i low_or_high = _mm_or_si128(_mm_cmplt_epi8(block, space), _mm_cmpeq_epi8(block, del));
    const __m128i markup = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, less), _mm_cmpeq_epi8(block, greater)),
                                        _mm_cmpeq_epi8(block, ampersand));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(low_or_high, markup)));
    if (mask == 0) {
      pos += 16;
      continue;
    }
    pos += static_cast<size_t>(__builtin_ctz(mask));
    if (!IsOrdinary(text[pos])) return pos;
    ++pos;  // a tab
  }
  while (pos < size && IsOrdinary(text[pos])) ++pos;
  return pos;
}
#else
// End of the run of ordinary bytes that starts at `pos`.
size_t OrdinaryRunEnd(std::string_view text, size_t pos) {
  const char* begin = text.data();
  return static_cast<size_t>(FindByteOfClass<ByteClass::kNotPlainText>(begin + pos, begin + text.size()) - begin);
}
#endif

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// True when `word` (lower case) stands at text[pos] in any letter case.
bool StartsNoCase(std::string_view text, size_t pos, std::string_view word) {
  if (pos > text.size() || text.size() - pos < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (AsciiLower(text[pos + i]) != word[i]) return false;
  }
  return true;
}

// Position of the first `word` (lower case) at or after `from`, in any case.
size_t FindNoCase(std::string_view text, size_t from, std::string_view word) {
  while (from < text.size()) {
    const void* hit = std::memchr(text.data() + from, word[0], text.size() - from);
    size_t at = hit ? static_cast<const char*>(hit) - text.data() : text.size();
    // The first character of every marker searched for here is "<", which has no case.
    if (at >= text.size()) return std::string_view::npos;
    if (StartsNoCase(text, at, word)) return at;
    from = at + 1;
  }
  return std::string_view::npos;
}

// A forward search that remembers its last answer, so repeated searches for
// the same marker from advancing positions stay linear in the text.
// `any_case`: the marker (lower case) is found in any letter case.
class ForwardSearch {
 public:
  ForwardSearch(std::string_view text, std::string_view word, bool any_case = false)
      : text_(text), word_(word), any_case_(any_case) {}
  size_t From(size_t from) {
    if (searched_ && from >= searched_from_ && (found_ == std::string_view::npos || found_ >= from)) return found_;
    searched_ = true;
    searched_from_ = from;
    found_ = any_case_ ? FindNoCase(text_, from, word_) : text_.find(word_, from);
    return found_;
  }

 private:
  std::string_view text_;
  std::string_view word_;
  bool any_case_;
  bool searched_ = false;
  size_t searched_from_ = 0;
  size_t found_ = std::string_view::npos;
};

bool IsEmptyElement(const std::string& name) { return name == "colspec" || name == "imagedata"; }

// Writes `text` the way plain text shows characters, markup included:
// "<", ">" and "&" as references, line breaks kept, carriage returns dropped.
void WriteAsText(OutputFile& out, std::string_view text, const OutputFormat& format) {
  size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (IsOrdinary(c) || c == '\n') {
      size_t end = pos + 1;
      while (end < text.size() && (IsOrdinary(text[end]) || text[end] == '\n')) ++end;
      out.Write(text.substr(pos, end - pos));
      pos = end;
    } else if (c == '\r') {
      ++pos;
    } else if (c == '<' || c == '>' || c == '&') {
      out.Write(c == '<' ? "&#60;" : c == '>' ? "&#62;" : "&#38;");
      ++pos;
    } else {
      pos += static_cast<size_t>(WriteCharacter(out, text, pos, format));
    }
  }
}

// Copies the DocBook blocks of one text. Its searches and its table-entry
// state last for the whole text, so many blocks cost no more than one.
class DocBookBlocks {
 public:
  // A `dry` copy only finds where the blocks end: it warns of nothing and
  // copies no graphics.
  // `where` names the item for the warning about a graphic that is not found.
  DocBookBlocks(OutputFile& out, std::string_view text, const GenerationContext& context, bool dry,
                const WarningPlace& where)
      : out_(out),
        text_(text),
        context_(context),
        where_(where),
        xml_(context.format.xml),
        dry_(dry),
        tag_end_(text, ">"),
        comment_end_(text, "-->"),
        pi_end_(text, "?>") {}

  struct Copied {
    size_t end;             // after the block's "</DocBook>", or the end of the text
    bool opened_paragraph;  // the block was written as text, in a paragraph of its own
  };

  // Copies the block whose "<DocBook>" is at `start`. Its converted markup
  // must be well-formed; otherwise the whole block, its markers included,
  // is written as text instead, with a warning. Such text stands in a
  // paragraph of its own unless `in_text` says that it is inside one (or
  // inside a listing) already.
  Copied Copy(size_t start, bool in_text, int indent) {
    if (dry_) return {CopyContent(start + 9), false};
    block_line_ = LineOf(start);
    const bool owns_hold = !out_.holding();
    block_mark_ = out_.Hold();
    added_ends_.clear();
    const size_t end = CopyContent(start + 9);
    Copied copied{end, false};
    const std::string_view source = text_.substr(start, end - start);
    if (checked_ || Check().WellFormed(out_.HeldSince(block_mark_), added_ends_)) {
      // Written as it is.
    } else {
      all_passed_ = false;
      out_.CutBackTo(block_mark_);
      if (!in_text) {
        out_.Spaces(indent + 1);
        out_.Write("<para>");
      }
      WriteAsText(out_, source, context_.format);
      if (!in_text) out_.Write("</para>\n");
      copied.opened_paragraph = !in_text;
      WarnAt(context_.diagnostics, where_,
             BlockName() + " is not well-formed (" + Check().problem() + "); it is written as text.");
    }
    if (owns_hold) out_.Release();
    return copied;
  }

  // The text's blocks are known to pass: they are not checked.
  void SkipCheck() { checked_ = true; }
  // Whether every block copied so far passed.
  bool all_passed() const { return all_passed_; }

 private:
  // Copies the content of a block from `pos` (just after "<DocBook>"); gives
  // the position after its "</DocBook>", or the end of the text.
  size_t CopyContent(size_t pos) {
    while (pos < text_.size()) {
      char c = text_[pos];
      if (c == '<') {
        if (StartsNoCase(text_, pos, "</docbook>")) return pos + 10;
        if (text_.compare(pos, 4, "<!--") == 0) {
          size_t end = comment_end_.From(pos + 4);
          if (end != std::string_view::npos) {
            pos = end + 3;
          } else {
            Say("Unterminated SGML/XML comment found.");
            if (!dry_)
              WarnAt(context_.diagnostics, where_,
                     BlockName() + " holds a comment that never ends; its \"<!--\" is written as text.");
            out_.Write(kEscapedLess);
            ++pos;
          }
          continue;
        }
        if (text_.compare(pos, 2, "<?") == 0) {
          size_t end = pos + 4 <= text_.size() ? pi_end_.From(pos + 4) : std::string_view::npos;
          if (end != std::string_view::npos) {
            WriteTagText(text_.substr(pos, end + 2 - pos));
            pos = end + 2;
          } else {
            Say("Unterminated <? ... ?> markup found.");
            if (!dry_) {
              WarnAt(context_.diagnostics, where_,
                     BlockName() + " holds a processing instruction that never ends; its \"<?\" is written as text.");
            }
            out_.Write(kEscapedLess);
            ++pos;
          }
          continue;
        }
        size_t close = tag_end_.From(pos + 1);
        if (close == std::string_view::npos) {
          out_.Write(kEscapedLess);  // a "<" that opens nothing is text
          ++pos;
          continue;
        }
        WarnIfUnterminated(pos, close);
        pos = Tag(pos, close);
        continue;
      }
      if ((xml_ || open_entries_ == 0) && IsCopiedAscii(c)) {
        // A run of ASCII outside any tag and any table entry is copied whole.
        size_t end = pos + 1;
        bool visible = !IsSpace(c);
        while (end < text_.size() && text_[end] != '<' && IsCopiedAscii(text_[end])) {
          visible = visible || !IsSpace(text_[end]);
          ++end;
        }
        out_.Write(text_.substr(pos, end - pos));
        if (visible) in_line_break_ = false;
        pos = end;
        continue;
      }
      if (!xml_ && open_entries_ > 0) {
        if (c == '\n' || c == '\r') {
          in_line_break_ = true;
          ++pos;
          continue;
        }
        if (in_line_break_ && IsSpace(c)) {
          ++pos;
          continue;
        }
      }
      if (!IsSpace(c)) in_line_break_ = false;
      pos += static_cast<size_t>(WriteCharacter(out_, text_, pos, context_.format));
    }
    return pos;
  }

  // A hint shown between dashed lines; its text ends at its first zero byte, if any.
  void Say(const std::string& message) {
    if (!dry_ && !where_.silent()) context_.diagnostics.Line(DiagnosticKind::kMarkupHint, message.c_str());
  }

  // The block being copied, for its warnings.
  std::string BlockName() const { return "the DocBook block on line " + std::to_string(block_line_) + " of the text"; }

  // The line of the text that text_[pos] stands on; `pos` never goes back.
  long LineOf(size_t pos) {
    if (pos < counted_to_) return counted_line_;
    counted_line_ += std::count(text_.begin() + static_cast<std::ptrdiff_t>(counted_to_),
                                text_.begin() + static_cast<std::ptrdiff_t>(pos), '\n');
    counted_to_ = pos;
    return counted_line_;
  }

  DocBookBlockCheck& Check() {
    if (!context_.block_check) context_.block_check = std::make_shared<DocBookBlockCheck>();
    return *context_.block_check;
  }

  // Tag and processing-instruction text goes out as typed, except for the
  // control characters that no document may hold: spaces, as elsewhere.
  void WriteTagText(std::string_view bytes) {
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (!IsForbiddenControl(static_cast<unsigned char>(bytes[i]))) continue;
      out_.Write(bytes.substr(start, i - start));
      out_.Put(' ');
      start = i + 1;
    }
    out_.Write(bytes.substr(start));
  }

  void WarnIfUnterminated(size_t open, size_t close) {
    for (size_t i = open + 1; i < close; ++i) {
      char c = text_[i];
      if (c == '\n' || c == '\r' || c == '<') {
        std::string tag(text_.substr(open, i - open));
        Say("Possible unterminated tag found: \"" + tag + "\".\n" +
            "To isolate the problem, try the following command:\n" + "\tgrep --context=3 \"" + tag + "[^>]\" *.sgml");
        return;
      }
    }
  }

  // Rewrites the tag text_[open..close] (close is its ">"); gives the position after it.
  size_t Tag(size_t open, size_t close) {
    bool closed = false;  // the slash of an empty-element tag closed it
    size_t p = open + 1;
    size_t name_end = p;
    while (name_end < close && !IsSpace(text_[name_end])) ++name_end;
    std::string name(text_.substr(p, name_end - p));
    for (char& ch : name) ch = AsciiLower(ch);
    if (name == "/" && name_end == close) {  // the SGML empty end tag stays as it is
      out_.Write("</>");
      return close + 1;
    }
    out_.Put('<');
    if (!xml_ && name.size() > 1 && name.back() == '/' && name_end == close) {
      // An SGML empty tag without attributes becomes a start and an end tag.
      std::string element = name.substr(0, name.size() - 1);
      WriteTagText(element);
      out_.Write("></");
      WriteTagText(element);
      out_.Put('>');
      return close + 1;
    }
    WriteTagText(name);
    p = name_end;
    while (p < close) {
      while (p < close && IsSpace(text_[p])) ++p;
      if (p >= close) break;
      if (text_[p] == '/') {
        // A slash where an attribute would begin ends the attribute list.
        if (!IsEmptyElement(name)) {
          closed = true;
          if (xml_) {
            out_.Put('/');
          } else {
            out_.Write("></");
            WriteTagText(name);
          }
        }
        p = close;
        break;
      }
      p = Attribute(p, close);
    }
    out_.Put('>');
    if (name == "entry") ++open_entries_;
    if (name == "/entry" && open_entries_ > 0) --open_entries_;
    size_t after = close + 1;
    if (!xml_ && !dry_ && !closed) {
      // SGML's EMPTY elements have no end tag, or the empty end tag right
      // after them: the check gives them their own.
      const std::string_view empty = SgmlEmptyElement(name);
      if (!empty.empty() && !StartsNoCase(text_, after, "</" + name + ">")) {
        const size_t replaced = text_.compare(after, 3, "</>") == 0 ? 3 : 0;
        added_ends_.push_back({static_cast<size_t>(out_.written() - block_mark_), empty, replaced});
      }
    }
    if (xml_ && IsEmptyElement(name)) {
      std::string end_tag = "</" + name + ">";
      if (!StartsNoCase(text_, after, end_tag) && text_.compare(after, 3, "</>") != 0) out_.Write(end_tag);
    }
    return after;
  }

  // Writes the attribute at text_[p] with one leading space; gives the position after it.
  size_t Attribute(size_t p, size_t close) {
    size_t start = p;
    while (p < close && text_[p] != '=' && !IsSpace(text_[p])) ++p;
    out_.Put(' ');
    WriteTagText(text_.substr(start, p - start));
    size_t after_name = p;
    while (p < close && IsSpace(text_[p])) ++p;
    if (p >= close || text_[p] != '=') return after_name;  // a bare name
    out_.Put('=');
    ++p;
    while (p < close && IsSpace(text_[p])) ++p;
    if (p >= close) return p;
    char quote = text_[p];
    if (quote == '"' || quote == '\'') {
      size_t end = text_.find(quote, p + 1);
      if (end == std::string_view::npos || end > close) {
        // The quote is not closed inside the tag: keep what is there and close it.
        WriteTagText(text_.substr(p, close - p));
        out_.Put(quote);
        return close;
      }
      WriteTagText(text_.substr(p, end + 1 - p));
      if (!dry_ && quote == '"' && StartsNoCase(text_, start, "fileref=\"") && start + 8 == p) {
        CopyReferencedGraphic(std::string(text_.substr(p + 1, end - p - 1)), context_, where_.Name("an item's text"));
      }
      return end + 1;
    }
    size_t end = p;
    while (end < close && !IsSpace(text_[end])) ++end;
    out_.Put('"');
    WriteTagText(text_.substr(p, end - p));
    out_.Put('"');
    return end;
  }

  OutputFile& out_;
  std::string_view text_;
  const GenerationContext& context_;
  const WarningPlace& where_;
  bool xml_;
  bool dry_;
  ForwardSearch tag_end_;
  ForwardSearch comment_end_;
  ForwardSearch pi_end_;
  int open_entries_ = 0;
  bool in_line_break_ = false;
  // The check of the block being copied: where its markup begins, and the
  // end tags the check adds after SGML's EMPTY elements.
  unsigned long long block_mark_ = 0;
  std::vector<DocBookBlockCheck::AddedEnd> added_ends_;
  long block_line_ = 1;
  bool checked_ = false;
  bool all_passed_ = true;
  size_t counted_to_ = 0;
  long counted_line_ = 1;
};

// Writes "<", ">" or "&" escaped, an inline tag at text[pos] as its
// lower-case form (or as text when it has no partner, which `pairing`
// settles), or the character there; gives the bytes consumed.
size_t WritePlain(OutputFile& out, std::string_view text, size_t pos, const OutputFormat& format,
                  InlineTagPairing& pairing) {
  char c = text[pos];
  if (c == '<') {
    std::string_view tag = InlineTagAt(text, pos);
    if (!tag.empty()) {
      const bool closing = text[pos + 1] == '/';
      if (tag == kListing) {
        // A listing reaches this point only where it may not start (or as a
        // closing tag with no listing open).
        pairing.Refuse(pos, tag, closing);
      } else if (!closing) {
        pairing.Open(out, pos, tag);
        return tag.size() + 2;
      } else if (pairing.Close(out, pos, tag)) {
        return tag.size() + 3;
      }
    }
    out.Write(kEscapedLess);
    return 1;
  }
  if (c == '>') {
    out.Write("&#62;");
    return 1;
  }
  if (c == '&') {
    out.Write("&#38;");
    return 1;
  }
  return static_cast<size_t>(WriteCharacter(out, text, pos, format));
}

}  // namespace

std::string_view InlineTagAt(std::string_view text, size_t pos) {
  if (pos >= text.size() || text[pos] != '<') return {};
  size_t p = pos + 1;
  if (p < text.size() && text[p] == '/') ++p;
  char name[kLongestInlineTag + 1];
  size_t n = 0;
  while (p < text.size() && text[p] != '>' && n <= kLongestInlineTag) name[n++] = AsciiLower(text[p++]);
  if (p >= text.size() || text[p] != '>' || n == 0 || n > kLongestInlineTag) return {};
  std::string_view wanted(name, n);
  auto hit = std::lower_bound(std::begin(kInlineTags), std::end(kInlineTags), wanted,
                              [](const char* a, std::string_view b) { return std::string_view(a) < b; });
  if (hit == std::end(kInlineTags) || wanted != *hit) return {};
  return *hit;
}

int WriteCharacter(OutputFile& out, std::string_view text, size_t pos, const OutputFormat& format) {
  unsigned char first = static_cast<unsigned char>(text[pos]);
  uint32_t code = first;
  int length = 1;
  if (first > 0x80) {
    int extra = (first & 0xE0) == 0xC0 ? 1 : (first & 0xF0) == 0xE0 ? 2 : (first & 0xF8) == 0xF0 ? 3 : 0;
    if (extra > 0 && pos + static_cast<size_t>(extra) < text.size()) {
      uint32_t assembled = first & (0x3F >> extra);
      bool valid = true;
      for (int i = 1; i <= extra; ++i) {
        unsigned char next = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
          valid = false;
          break;
        }
        assembled = (assembled << 6) | (next & 0x3F);
      }
      // An overlong form, a surrogate or a value beyond U+10FFFF is no UTF-8
      // character, and U+FFFE and U+FFFF are none that XML allows: the first
      // byte then stands for itself, like any stray byte, so that no raw byte
      // above 0x7F and no reference to a non-character reaches the document.
      static constexpr uint32_t kSmallestCode[] = {0, 0x80, 0x800, 0x10000};
      if (valid && assembled >= kSmallestCode[extra] && assembled <= 0x10FFFF &&
          (assembled < 0xD800 || assembled > 0xDFFF) && assembled != 0xFFFE && assembled != 0xFFFF) {
        code = assembled;
        length = extra + 1;
      }
    }
  }
  if (code < 128) {
    out.Put(IsForbiddenControl(first) ? ' ' : static_cast<char>(first));
    return 1;
  }
  const HtmlEntity* entity = FindHtmlEntity(code);
  char reference[24];
  // A name the output DTD lacks is written as a number, which every DTD accepts.
  if (entity != nullptr && (entity->formats & format.entity_format) == format.entity_format) {
    out.Put('&');
    out.Write(entity->name);
    out.Put(';');
  } else {
    int n = std::snprintf(reference, sizeof reference, "&#%u;", code);
    out.Write(std::string_view(reference, static_cast<size_t>(n)));
  }
  return length;
}

namespace {

void WriteInlineWalk(OutputFile& out, std::string_view text, const OutputFormat& format, InlineTagPairing& pairing) {
  size_t pos = 0;
  while (pos < text.size()) {
    // Line breaks have no special meaning here: they are written as they are.
    if (IsOrdinary(text[pos]) || text[pos] == '\n' || text[pos] == '\r') {
      size_t end = pos + 1;
      while (end < text.size() && (IsOrdinary(text[end]) || text[end] == '\n' || text[end] == '\r')) ++end;
      out.Write(text.substr(pos, end - pos));
      pos = end;
      continue;
    }
    pos += WritePlain(out, text, pos, format, pairing);
  }
  pairing.EndScope(out, text);
}

}  // namespace

void WriteInlineText(OutputFile& out, std::string_view text, const OutputFormat& format, Diagnostics& diagnostics,
                     const WarningPlace& where) {
  InlineTagPairing pairing;
  WriteInlineWalk(out, text, format, pairing);
  pairing.Warn(diagnostics, where);
}

void WriteAttributeValue(OutputFile& out, std::string_view value) {
  size_t start = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char* replacement = nullptr;
    if (value[i] == '&') replacement = "&#38;";
    if (value[i] == '<') replacement = "&#60;";
    if (value[i] == '"') replacement = "&#34;";
    if (replacement == nullptr) continue;
    out.Write(value.substr(start, i - start));
    out.Write(replacement);
    start = i + 1;
  }
  out.Write(value.substr(start));
}

namespace {

// One pass over an item text. A `dry` pass prints nothing and copies no
// graphics: it only finds the tags without a partner. `checked` as for
// ConvertItemText.
int ConvertWalk(OutputFile& out, int indent, std::string_view text, const GenerationContext& context,
                InlineTagPairing& pairing, const WarningPlace& where, bool dry, CheckedBlocks* checked = nullptr) {
  int paragraphs = 0;
  bool in_paragraph = false;
  bool in_listing = false;
  DocBookBlocks blocks(out, text, context, dry, where);
  const bool known = checked != nullptr && checked->text == text.data() && checked->size == text.size();
  if (known) blocks.SkipCheck();
  ForwardSearch listing_end(text, "</programlisting>", true);
  size_t pos = 0;
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '\r') {
      ++pos;
      continue;
    }
    if (c == '<') {
      if (StartsNoCase(text, pos, "<trace>")) {
        size_t end = FindNoCase(text, pos + 7, "</trace>");
        pos = end == std::string_view::npos ? text.size() : end + 8;
        continue;
      }
      if (StartsNoCase(text, pos, "<docbook>")) {
        const DocBookBlocks::Copied block = blocks.Copy(pos, in_paragraph || in_listing, indent);
        if (block.opened_paragraph) ++paragraphs;
        pos = block.end;
        continue;
      }
    }
    if (in_listing) {
      if (c == '<' && StartsNoCase(text, pos, "</programlisting>")) {
        out.Write("</programlisting>\n");
        in_listing = false;
        pos += 17;
      } else if (c == '&') {
        bool reference = text.compare(pos, 5, "&amp;") == 0 || text.compare(pos, 4, "&lt;") == 0;
        out.Write(reference ? "&" : "&amp;");
        ++pos;
      } else if (c == '<') {
        out.Write("&lt;");
        ++pos;
      } else if (c == '>' && pos >= 2 && text[pos - 1] == ']' && text[pos - 2] == ']') {
        // "]]>" may not stand in XML content.
        out.Write("&gt;");
        ++pos;
      } else if (!IsCopiedAscii(c)) {
        // Raw bytes above 0x7F would be read as other characters (or be
        // rejected) by the validators: such characters are written as
        // references here too, which a listing shows the same way.
        pos += static_cast<size_t>(WriteCharacter(out, text, pos, context.format));
      } else {
        // Copy the run of ASCII up to the next byte that needs a look.
        size_t end = pos + 1;
        while (end < text.size() && text[end] != '&' && text[end] != '<' && text[end] != '\r' && text[end] != '>' &&
               IsCopiedAscii(text[end])) {
          ++end;
        }
        out.Write(text.substr(pos, end - pos));
        pos = end;
      }
      continue;
    }
    if (c == '<' && StartsNoCase(text, pos, "<programlisting>")) {
      // A listing inside an inline element, or one never closed, would
      // break the document: it is text then (WritePlain).
      if (pairing.open_count() == 0 && listing_end.From(pos + 16) != std::string_view::npos) {
        out.Write("<programlisting>");
        in_listing = true;
        pos += 16;
        continue;
      }
    }
    if (c == '\n') {
      pairing.EndScope(out, text);
      if (in_paragraph) out.Write("</para>\n");
      in_paragraph = false;
      ++pos;
      continue;
    }
    if (!in_paragraph) {
      out.Spaces(indent + 1);
      out.Write("<para>");
      in_paragraph = true;
      ++paragraphs;
    }
    if (IsOrdinary(c)) {
      const size_t end = OrdinaryRunEnd(text, pos);
      out.Write(text.substr(pos, end - pos));
      pos = end;
      continue;
    }
    pos += WritePlain(out, text, pos, context.format, pairing);
  }
  // A guard for well-formed output: the closing listing tag that let the
  // listing start may stand inside a trace block or a DocBook block.
  if (in_listing) out.Write("</programlisting>\n");
  if (!dry && !known && checked != nullptr && blocks.all_passed()) *checked = CheckedBlocks{text.data(), text.size()};
  pairing.EndScope(out, text);
  if (in_paragraph && !out.Write("</para>\n")) return 0;
  return paragraphs;
}

}  // namespace

bool MayHoldDocBookBlock(std::string_view text) { return FindNoCase(text, 0, "<docbook>") != std::string_view::npos; }

int ConvertItemText(OutputFile& out, int indent, std::string_view text, const GenerationContext& context,
                    const WarningPlace& where, bool may_hold_block, CheckedBlocks* checked) {
  InlineTagPairing pairing;
  if (may_hold_block && MayHoldDocBookBlock(text)) {
    // What a DocBook block prints comes after the warnings about the tags
    // of the whole text: a dry walk finds those first.
    OutputFile nowhere;
    ConvertWalk(nowhere, indent, text, context, pairing, where, true);
    pairing.Warn(context.diagnostics, where);
    InlineTagPairing again;
    return ConvertWalk(out, indent, text, context, again, where, false, checked);
  }
  const int paragraphs = ConvertWalk(out, indent, text, context, pairing, where, false);
  pairing.Warn(context.diagnostics, where);
  return paragraphs;
}

int CopyGraphic(const std::string& name, const std::string& output_directory, Diagnostics& diagnostics,
                const std::string& source_directory) {
  auto say = [&](const std::string& line) { diagnostics.Line(DiagnosticKind::kGraphic, line); };
  // The copy goes below the output directory only.
  if (GraphicNameLeavesFolder(name)) {
    say(Format("Graphic \"%s\" not copied: its name leads outside the output directory.", name.c_str()));
    return -1;
  }
  if (PassesThroughLink(output_directory, name)) {
    say(Format("Graphic \"%s\" not copied: its folder in the output directory is a symbolic link.", name.c_str()));
    return -1;
  }
  // Variants that are there, copied or refused with a message: a graphic
  // with one is not looked for elsewhere.
  int found = 0;
  static char buffer[16284];
  for (const char* suffix : {".jpg", ".eps", ""}) {
    std::string source = source_directory + name + suffix;
    if (IsOutputName(name + suffix)) {
      say(Format("Graphic \"%s\" not copied: the build writes a file of that name itself.", source.c_str()));
      continue;
    }
    int in = -1;
    const GraphicSourceCheck check = OpenGraphicSource(source_directory, name + suffix, &in);
    if (check == GraphicSourceCheck::kMissing) continue;
    ++found;
    if (check == GraphicSourceCheck::kNotRegularFile) {
      say(Format("Graphic \"%s\" not copied: it is not a regular file.", source.c_str()));
      continue;
    }
    if (check == GraphicSourceCheck::kLinkLeadsOut) {
      say(Format("Graphic \"%s\" not copied: a symbolic link leads it out of its folder.", source.c_str()));
      continue;
    }
    std::string destination = output_directory + name + suffix;
    int dest = OpenOutputWithoutLinks(destination);
    if (dest < 0) {
      ::close(in);
      return found;
    }
    long total = 0;
    for (;;) {
      ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n <= 0) break;
      ssize_t done = 0;
      while (done < n) {
        ssize_t w = ::write(dest, buffer + done, static_cast<size_t>(n - done));
        if (w <= 0) break;
        done += w;
      }
      if (done < n) break;
      total += n;
    }
    diagnostics.Line(DiagnosticKind::kGraphic,
                     Format("%s -> %s, %ld bytes.", source.c_str(), destination.c_str(), total));
    ::close(in);
    ::close(dest);
  }
  return found;
}

}  // namespace rurirud
