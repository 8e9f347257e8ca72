/*
 * Builds the text edits behind the editor's markup and insert commands, without changing any text
 * itself. WrapSelection puts tags around a selection; InsertFragment places a finished DocBook
 * fragment at a caret. Such fragments are supplied by FixedFragment, or by AskListFragment and
 * AskTableFragment, which put questions through Dialogs and hand the answers to ListFragment or
 * TableFragment. Positions count UTF-32 characters, and a TextEdit also says what to select
 * afterwards in the edited text. An empty optional means there is nothing to do: a cancelled
 * question, an unusable selection or a refused wrap.
 */
#include "editor/rules/markup_logic.h"

#include <algorithm>
#include <iterator>

#include "docgen/inline_tags.h"
#include "editor/rules/text_units_logic.h"

namespace rurirud {

namespace {

std::u32string U32(const std::string& ascii) { return DecodeStoredText(ascii); }

const char kWizardCaption[] = "List setup wizard";

}  // namespace

const std::vector<std::string>& NoviceMarkupTags() {
  static const std::vector<std::string> tags{"citetitle", "command",     "emphasis", "function",
                                             "keycap",    "option",      "optional", "programlisting",
                                             "subscript", "superscript", "trademark"};
  return tags;
}

const std::vector<std::string>& ExpertMarkupTags() {
  static const std::vector<std::string> tags(std::begin(kInlineTags), std::end(kInlineTags));
  return tags;
}

// Pairs opening and closing tags from the start of the text up to p, in any letter case. The
// position is inside when the last opening tag found has no closing tag before p; a tag that p
// cuts in two does not count yet.
bool InsideDocBookBlock(const std::u32string& text, std::size_t p) {
  const std::u32string before = LowerText(text.substr(0, std::min(p, text.size())));
  static const std::u32string open = U32("<docbook>");
  static const std::u32string close = U32("</docbook>");
  std::size_t at = 0;
  for (;;) {
    const std::size_t o = before.find(open, at);
    if (o == std::u32string::npos) return false;
    const std::size_t c = before.find(close, o + open.size());
    if (c == std::u32string::npos) return true;
    at = c + close.size();
  }
}

std::optional<TextEdit> WrapSelection(const std::u32string& text, long from, long to, WrapKind kind,
                                      const std::string& tag) {
  // A selection dragged backwards is turned round before clamping. One that lies wholly outside
  // the text ends up empty and is refused.
  if (from > to) std::swap(from, to);
  if (from < 0) from = 0;
  if (to > static_cast<long>(text.size())) to = static_cast<long>(text.size());
  if (from >= to) return std::nullopt;
  std::string start;
  std::string end;
  switch (kind) {
    case WrapKind::Markup:
      if (tag.empty()) return std::nullopt;
      start = "<" + tag + ">";
      end = "</" + tag + ">";
      break;
    case WrapKind::Emphasis:
      start = "<emphasis>";
      end = "</emphasis>";
      break;
    case WrapKind::Command:
      start = "<command>";
      end = "</command>";
      break;
    case WrapKind::Coding:
      start = "<function>";
      end = "</function>";
      break;
    case WrapKind::Listing:
      start = "\n<programlisting>\n";
      end = "\n</programlisting>\n";
      break;
    case WrapKind::DocBook:
      start = "<docbook>";
      end = "</docbook>";
      break;
    case WrapKind::Trace:
      start = "<trace>";
      end = "</trace>";
      break;
  }
  std::u32string middle = text.substr(from, to - from);
  if (kind == WrapKind::Coding || kind == WrapKind::Listing) {
    std::u32string escaped;
    escaped.reserve(middle.size());
    for (char32_t c : middle) {
      escaped.push_back(c);
      // The selection becomes literal text, so a&b turns into a&amp;b. An entity already there is
      // escaped again: &lt; becomes &amp;lt;.
      if (c == U'&') escaped += U"amp;";
    }
    middle.swap(escaped);
  }
  // Blocks are not nested, so a selection that ends inside one is not wrapped again.
  if (kind == WrapKind::DocBook && InsideDocBookBlock(text, static_cast<std::size_t>(to))) return std::nullopt;
  const std::u32string start32 = U32(start);
  TextEdit edit;
  edit.from = from;
  edit.to = to;
  edit.replacement = start32 + middle + U32(end);
  // Keeps the wrapped text selected, without its tags. A command wrap of characters 5 to 8 selects
  // 14 to 17, as the start tag has nine characters. The length of middle is taken after escaping.
  edit.select_from = from + start32.size();
  edit.select_to = edit.select_from + middle.size();
  return edit;
}

const std::string& FixedFragment(InsertKind kind) {
  static const std::string graphic =
      "<informalfigure><mediaobject>\n <imageobject><imagedata fileref=\"TBD\" align=\"center\"></imageobject>\n"
      " <caption><para>TBD</para></caption>\n</mediaobject></informalfigure>";
  static const std::string dash = "&mdash;";
  static const std::string footnote = "<footnote><para>TBD</para></footnote>";
  static const std::string link = "<ulink url=\"http://TBD\"><citetitle>TBD</citetitle></ulink>";
  static const std::string none;
  switch (kind) {
    case InsertKind::Graphic:
      return graphic;
    case InsertKind::LongDash:
      return dash;
    case InsertKind::Footnote:
      return footnote;
    case InsertKind::Hyperlink:
      return link;
    // List and Table have no fixed text; their fragments are built from answers.
    default:
      return none;
  }
}

namespace {

// The marker must be in lower case, since only the text is lowered here. Text that ends before the
// marker does is no match.
bool StartsNoCase(const std::u32string& text, std::size_t at, const char* marker) {
  for (std::size_t k = 0; marker[k] != '\0'; ++k) {
    if (at + k >= text.size() || LowerChar(text[at + k]) != static_cast<char32_t>(marker[k])) return false;
  }
  return true;
}

// Whether the document converter has a paragraph open when it reaches
// position `p`: every character outside blocks, trace blocks and program
// listings opens one, a line feed closes it.
bool ParagraphOpenAt(const std::u32string& text, std::size_t p) {
  bool open = false;
  bool listing = false;
  std::size_t i = 0;
  while (i < p && i < text.size()) {
    // Ignored, so a CR LF pair acts like a single line feed.
    if (text[i] == U'\r') {
      ++i;
    } else if (StartsNoCase(text, i, "<trace>")) {
      const std::size_t end = LowerText(text.substr(i)).find(U"</trace>");
      // Jumps past the end tag, eight characters long, and leaves open unchanged. Without an end
      // tag the block takes the rest of the text. The jump may pass p, in which case the state
      // before the block is the answer.
      i = end == std::u32string::npos ? text.size() : i + end + 8;
    } else if (StartsNoCase(text, i, "<docbook>")) {
      const std::size_t end = LowerText(text.substr(i)).find(U"</docbook>");
      i = end == std::u32string::npos ? text.size() : i + end + 10;
    } else if (listing) {
      if (StartsNoCase(text, i, "</programlisting>")) listing = false;
      ++i;
    } else if (StartsNoCase(text, i, "<programlisting>")) {
      listing = true;
      i += 16;
    } else {
      open = text[i] != U'\n';
      ++i;
    }
  }
  // A listing counts as open so that no space is put in front of an element there.
  return open || listing;
}

}  // namespace

std::optional<TextEdit> InsertFragment(const std::u32string& text, long from, long to, InsertKind kind,
                                       const std::string& fragment) {
  // Inserting needs a bare caret; a selection is refused rather than replaced.
  if (from != to) return std::nullopt;
  std::size_t caret = from < 0 ? 0 : static_cast<std::size_t>(from);
  if (caret > text.size()) caret = text.size();
  const bool blank_lines = kind == InsertKind::Graphic || kind == InsertKind::List || kind == InsertKind::Table;
  const bool inside = InsideDocBookBlock(text, caret);
  std::string composed;
  // An inline element (footnote, link, dash) that would start a line of
  // plain text would stand outside any paragraph, which DocBook forbids: a
  // space in front keeps it within the line's paragraph.
  if (!blank_lines && !inside && !ParagraphOpenAt(text, caret)) composed += " ";
  if (blank_lines) composed += "\n\n";
  // Inside a block the fragment is already read as DocBook, and a second pair of tags would nest.
  if (!inside) composed += "<docbook>";
  composed += fragment;
  if (!inside) composed += "</docbook>";
  if (blank_lines) composed += "\n\n";
  TextEdit edit;
  edit.from = caret;
  edit.to = caret;
  edit.replacement = U32(composed);
  // The first placeholder is selected so that typing replaces it. A footnote inserted at caret 100
  // within a running paragraph selects 125 to 128, after 25 characters of tags. A fragment without
  // a placeholder, such as the dash, leaves the caret behind the insertion.
  const std::size_t tbd = edit.replacement.find(U"TBD");
  if (tbd == std::u32string::npos) {
    edit.select_from = edit.select_to = caret + edit.replacement.size();
  } else {
    edit.select_from = caret + tbd;
    edit.select_to = edit.select_from + 3;
  }
  return edit;
}

std::string ListFragment(int kind, long items, bool continues, bool inherits) {
  static const char* const numerations[] = {"arabic", "loweralpha", "lowerroman", "upperalpha", "upperroman"};
  std::string out;
  // Kind 0 and anything out of range give bullets, which keeps kind - 1 within the five
  // numerations; kind 2 gives loweralpha.
  const bool bullets = kind <= 0 || kind > 5;
  if (bullets) {
    out = "<itemizedlist";
  } else {
    out = "\n<orderedlist numeration=\"";
    out += numerations[kind - 1];
    out += "\"";
    out += continues ? " continuation=\"continues\"" : " continuation=\"restarts\"";
    out += inherits ? " inheritnum=\"inherit\"" : " inheritnum=\"ignore\"";
  }
  out += ">";
  for (long i = 0; i < items; ++i) out += "\n <listitem><para>TBD</para></listitem>";
  out += bullets ? "\n</itemizedlist>" : "\n</orderedlist>";
  return out;
}

std::string TableFragment(long columns, long rows, int width_kind, bool headings) {
  static const char* const widths[] = {"1*", "TBD*", "TBDin", "TBDmm", "TBDpt"};
  // Keeps the index within widths; anything else falls back to 1*, which shares the width equally
  // between the columns.
  if (width_kind < 0 || width_kind > 4) width_kind = 0;
  std::string out = "<informaltable frame=\"all\">\n<tgroup cols=\"" + std::to_string(columns) + "\">";
  // The colspecs and the entries of a row must agree with cols: three columns give cols 3, three
  // colspecs and three entries a row.
  for (long c = 0; c < columns; ++c) out += std::string("\n <colspec colwidth=\"") + widths[width_kind] + "\">";
  if (headings) {
    out += "\n<thead valign=\"middle\">\n <row>";
    for (long c = 0; c < columns; ++c) out += "\n  <entry>TBD</entry>";
    out += " </row>\n</thead>";
  }
  out += "\n<tbody>\n";
  for (long r = 0; r < rows; ++r) {
    out += "\n <row>";
    for (long c = 0; c < columns; ++c) out += "\n  <entry>TBD</entry>";
    out += "\n </row>\n";
  }
  out += "\n</tbody>\n</tgroup>\n</informaltable>";
  return out;
}

namespace {

std::optional<long> AskRows(Dialogs& dialogs) {
  NumberDialogSpec request;
  request.message = "How many rows would you like initially?";
  request.prompt = "Enter a number (1-200):";
  request.caption = kWizardCaption;
  request.value = 10;
  request.min = 1;
  request.max = 200;
  std::optional<long> rows = dialogs.Number(request);
  if (rows && (*rows < 1 || *rows > 200)) return std::nullopt;  // never reaches a fragment
  return rows;
}

std::optional<bool> AskYesNoCancel(Dialogs& dialogs, const std::string& question) {
  const Answer answer =
      dialogs.Message(question, kWizardCaption, BoxStyle(Icon::Question, Buttons::YesNoCancel, BoxPlace::OverParent));
  // Any answer but Yes or No gives an empty optional, which ends the wizard; No is a held false
  // and lets it go on.
  if (answer == Answer::Yes) return true;
  if (answer == Answer::No) return false;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> AskListFragment(Dialogs& dialogs) {
  ChoiceDialogSpec kind_spec;
  kind_spec.message = "What type of list should this be?";
  kind_spec.caption = kWizardCaption;
  // The order matters: the chosen index is passed on as the kind of ListFragment, so entry 1 must
  // stay arabic and entry 5 upperroman.
  kind_spec.choices = {"Bullets",         "1, 2, 3, 4, ...",    "a, b, c, d, ...", "i, ii, iii, iv, ...",
                       "A, B, C, D, ...", "I, II, III, IV, ..."};
  const std::optional<int> kind = dialogs.SingleChoice(kind_spec);
  if (!kind || *kind < 0 || *kind > 5) return std::nullopt;
  const std::optional<long> items = AskRows(dialogs);
  if (!items) return std::nullopt;
  bool continues = false;
  bool inherits = false;
  // Bullets have no numeration, so both questions are skipped and their answers stay false.
  if (*kind > 0) {
    const auto c = AskYesNoCancel(dialogs, "Should numeration continue from preceding lists (if any)?");
    if (!c) return std::nullopt;
    const auto i = AskYesNoCancel(dialogs, "Should numeration inherit from parent list (if any)?");
    if (!i) return std::nullopt;
    continues = *c;
    inherits = *i;
  }
  return ListFragment(*kind, *items, continues, inherits);
}

std::optional<std::string> AskTableFragment(Dialogs& dialogs) {
  NumberDialogSpec columns_spec;
  columns_spec.message =
      "How many columns would you like initially?\nYou will find this is nasty to change later,\n"
      "so take extra care to get it correct now!";
  columns_spec.prompt = "Enter a number (1-12):";
  columns_spec.caption = kWizardCaption;
  columns_spec.value = 3;
  columns_spec.min = 1;
  columns_spec.max = 12;
  const std::optional<long> columns = dialogs.Number(columns_spec);
  // The range is checked again here, so that TableFragment gets 1 to 12 columns whatever the
  // dialog returns.
  if (!columns || *columns < 1 || *columns > 12) return std::nullopt;
  const std::optional<long> rows = AskRows(dialogs);
  if (!rows) return std::nullopt;
  ChoiceDialogSpec width_spec;
  width_spec.message =
      "How would you like to specify the column widths?\nNote that there are many more ways of doing this\n"
      "than we're providing choices for.";
  width_spec.caption = kWizardCaption;
  // Same order as widths in TableFragment: index 2, Imperial, gives TBDin for each column.
  width_spec.choices = {"Don't care", "Proportional (1.*, 2.*, etc.)", "Imperial (1in, 2in, etc.)",
                        "Metric (10mm, 20mm, etc.)", "Points (72pt, 144pt. etc.)"};
  const std::optional<int> width = dialogs.SingleChoice(width_spec);
  if (!width || *width < 0 || *width > 4) return std::nullopt;
  const auto headings = AskYesNoCancel(dialogs, "Would you like to have column headings?");
  if (!headings) return std::nullopt;
  return TableFragment(*columns, *rows, *width, *headings);
}

}  // namespace rurirud
