// Turning the XHTML of a ReqIF value into item text.
#include "reqif/xhtml_text.h"

#include <cstring>

namespace rurirud::reqif {

namespace {

bool Is(std::string_view name, std::initializer_list<const char*> names) {
  for (const char* one : names) {
    if (name == one) return true;
  }
  return false;
}

// dt and dd are in IsBlockElement's list too. Start and End ask IsStructural first, so they count
// as line elements only where it declines them, as in a table cell.
bool IsLineElement(std::string_view name) {
  return Is(name, {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "blockquote", "address", "center", "hr", "dt", "dd",
                   "caption"});
}

bool IsBlockElement(std::string_view name) {
  return Is(name, {"ul", "ol", "dl", "li", "dt", "dd", "table", "thead", "tbody", "tfoot", "tr", "td", "th"});
}

// The inline tag an XHTML element becomes, or nullptr.
const char* InlineTagOf(std::string_view name) {
  if (Is(name, {"em", "i", "b", "strong", "cite", "dfn", "var", "u"})) return "emphasis";
  if (Is(name, {"code", "tt", "kbd", "samp"})) return "computeroutput";
  if (name == "sub") return "subscript";
  if (name == "sup") return "superscript";
  return nullptr;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

void AppendEscaped(std::string& out, std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      default:
        out += c;
    }
  }
}

}  // namespace

// Does nothing to output that is empty or already at a line start, so the end of one paragraph and
// the start of the next give one line break, not two. Dropping the pending space keeps blanks off
// the end of the line.
void XhtmlToText::NewLine() {
  pending_space_ = false;
  if (!out_.empty() && out_.back() != '\n') out_ += '\n';
}

// Only notes the space. It is written when a word or an opening inline tag follows, so runs of
// white space shrink to one blank and none is left before a line break.
void XhtmlToText::Space() {
  if (!out_.empty() && out_.back() != '\n') pending_space_ = true;
}

// Only the outermost list or table opens the DocBook element; a list within a list just raises the
// depth.
void XhtmlToText::EnterBlock() {
  if (block_depth_ == 0) {
    NewLine();
    out_ += "<DocBook>";
  }
  ++block_depth_;
}

void XhtmlToText::LeaveBlock() {
  // An end without a start must not take the depth below zero.
  if (block_depth_ == 0) return;
  if (--block_depth_ == 0) {
    CloseParaIfOpen();
    out_ += "</DocBook>\n";
    pending_space_ = false;
  }
}

// Opens the para only once there is content for it, and only when the innermost container asked
// for one: li, dt and dd do, while td and th take their text directly. The pending space is
// dropped because a para begins here.
void XhtmlToText::OpenParaIfNeeded() {
  if (block_depth_ > 0 && !para_open_ && !para_wanted_.empty() && para_wanted_.back()) {
    out_ += "<para>";
    para_open_ = true;
    pending_space_ = false;
  }
}

void XhtmlToText::CloseParaIfOpen() {
  if (para_open_) {
    out_ += "</para>";
    para_open_ = false;
  }
  // Cleared even when no para was open; a caller that wants a space after the edge must call Space
  // afterwards.
  pending_space_ = false;
}

void XhtmlToText::BlockStart(std::string_view name) {
  EnterBlock();
  CloseParaIfOpen();
  bool wants_para = false;
  if (name == "ul" || name == "dl") {
    out_ += "<itemizedlist>";
  } else if (name == "ol") {
    out_ += "<orderedlist>";
  } else if (Is(name, {"li", "dt", "dd"})) {
    out_ += "<listitem>";
    wants_para = true;
  } else if (name == "table") {
    out_ += "<informaltable><tgroup cols=\"";
    // The column count is known only after the last row, so the place between the quotes is
    // remembered. Until BlockEnd fills it in, out_ only grows behind this offset, which keeps it
    // valid.
    tables_.push_back(Table{out_.size()});
    out_ += "\">";
  } else if (Is(name, {"thead", "tbody", "tfoot"})) {
    // One tbody per table, closed with the table: later ones add their rows to it.
    if (!tables_.empty()) {
      Table& table = tables_.back();
      table.section_open = true;
      if (name != "tbody") {
        out_ += name == "thead" ? "<thead>" : "<tfoot>";
      } else if (!table.body_open) {
        out_ += "<tbody>";
        table.body_open = true;
      }
    }
  } else if (name == "tr") {
    if (!tables_.empty()) {
      Table& table = tables_.back();
      table.cells = 0;
      // Rows placed directly in the table need a tbody. It stays open for the rows after them
      // until the table ends.
      if (!table.section_open && !table.body_open) {
        out_ += "<tbody>";
        table.body_open = true;
      }
    }
    out_ += "<row>";
  } else if (name == "td" || name == "th") {
    if (!tables_.empty()) {
      Table& table = tables_.back();
      // The widest row decides: rows of 2, 3 and 1 cells give 3. As cols starts at 1, a table
      // without cells still gets a count of 1.
      if (++table.cells > table.cols) table.cols = table.cells;
    }
    out_ += "<entry>";
  }
  // Pushed for every container, even one that wrote no tag, because BlockEnd pops one entry each
  // time.
  para_wanted_.push_back(wants_para);
}

void XhtmlToText::BlockEnd(std::string_view name) {
  // The para lies inside the container, so it has to close before the container's own end tag.
  CloseParaIfOpen();
  if (name == "ul" || name == "dl") {
    out_ += "</itemizedlist>";
  } else if (name == "ol") {
    out_ += "</orderedlist>";
  } else if (Is(name, {"li", "dt", "dd"})) {
    out_ += "</listitem>";
  } else if (name == "table") {
    if (!tables_.empty()) {
      Table table = tables_.back();
      tables_.pop_back();
      // The end of a tbody element writes nothing, so the one shared tbody is closed here, before
      // the count is inserted at its earlier offset.
      if (table.body_open) out_ += "</tbody>";
      out_.insert(table.cols_at, std::to_string(table.cols));
    }
    out_ += "</tgroup></informaltable>";
  } else if (Is(name, {"thead", "tbody", "tfoot"})) {
    if (!tables_.empty()) tables_.back().section_open = false;
    if (name != "tbody") out_ += name == "thead" ? "</thead>" : "</tfoot>";
  } else if (name == "tr") {
    out_ += "</row>";
  } else if (name == "td" || name == "th") {
    out_ += "</entry>";
  }
  if (!para_wanted_.empty()) para_wanted_.pop_back();
  LeaveBlock();
}

// Start and End must get the same answer for one element, or the tags and block_depth_ fall out of
// step. Inside a table only table parts qualify, outside one only lists: a ul in a cell and a tr
// without a table both give false.
bool XhtmlToText::IsStructural(std::string_view name) const {
  if (!IsBlockElement(name) || ignored_tables_ > 0) return false;
  if (name == "table") return true;
  const bool table_part = Is(name, {"thead", "tbody", "tfoot", "tr", "td", "th"});
  return table_part == !tables_.empty();  // lists in a table cell become text
}

void XhtmlToText::InlineTag(std::string_view tag, bool open) {
  if (open) {
    OpenParaIfNeeded();
    // The blank goes before the opening tag, not inside it. A closing tag leaves a pending space
    // alone, so the blank in "a " at the end of an em comes out after the tag, before the next
    // word.
    if (pending_space_) out_ += ' ';
    pending_space_ = false;
  }
  out_ += open ? "<" : "</";
  out_ += tag;
  out_ += '>';
}

void XhtmlToText::Start(std::string_view name, std::string_view reference) {
  // Every element within a skipped one is counted, so that End returns to zero exactly at the
  // skipped element's own end. An img therefore needs its End call too, or all that follows is
  // skipped.
  if (skip_depth_ > 0) {
    ++skip_depth_;
    return;
  }
  if (name == "caption" && !tables_.empty()) {
    skip_depth_ = 1;  // a table's caption has no place among its rows
    return;
  }
  if (name == "object" || name == "img") {
    skip_depth_ = 1;  // an object's content is its fallback: the graphic stands for it
    if (reference.empty()) return;
    graphics_.emplace_back(reference);
    if (block_depth_ == 0) NewLine();
    // Outside a list or table the graphic gets a DocBook element of its own; inside, it joins the
    // open one, after any open para.
    const bool own_block = block_depth_ == 0;
    if (own_block) out_ += "<DocBook>";
    CloseParaIfOpen();
    // The graphic is copied beside the dataset under its last name.
    const size_t slash = reference.find_last_of('/');
    out_ += "<graphic fileref=\"";
    // "files/pics/a.png" is written as "a.png", while graphics_ keeps the whole reference.
    AppendEscaped(out_, slash == std::string_view::npos ? reference : reference.substr(slash + 1));
    out_ += "\"/>";
    if (own_block) out_ += "</DocBook>\n";
    return;
  }
  if (name == "pre") {
    // A pre within a pre is only counted, so both make one listing.
    if (pre_depth_++ > 0) return;
    if (block_depth_ > 0) {
      CloseParaIfOpen();
      out_ += "<programlisting>";
    } else {
      NewLine();
      out_ += "<programlisting>";
    }
    return;
  }
  // Elements inside a listing write no tags; Characters still adds their text.
  if (pre_depth_ > 0) return;
  if (name == "table" && !tables_.empty()) {
    ++ignored_tables_;  // a table in a table: its cells become text
    return;
  }
  if (IsStructural(name)) {
    BlockStart(name);
    return;
  }
  if (name == "br") {
    if (block_depth_ > 0) {
      Space();
    } else {
      NewLine();
    }
    return;
  }
  if (IsLineElement(name)) {
    LineElementEdge();
    return;
  }
  if (const char* tag = InlineTagOf(name)) InlineTag(tag, true);
}

void XhtmlToText::LineElementEdge() {
  if (block_depth_ > 0) {
    CloseParaIfOpen();
    // Must follow CloseParaIfOpen, which clears the flag. In a table cell, where no para opens,
    // this space keeps the words of two paragraphs apart.
    Space();
  } else {
    NewLine();
  }
}

void XhtmlToText::End(std::string_view name) {
  if (skip_depth_ > 0) {
    --skip_depth_;
    return;
  }
  if (name == "pre") {
    if (pre_depth_ == 0 || --pre_depth_ > 0) return;
    out_ += "</programlisting>";
    if (block_depth_ == 0) out_ += '\n';
    return;
  }
  if (pre_depth_ > 0) return;
  // The inner table's end is taken here, before BlockEnd could mistake it for the outer table's.
  if (name == "table" && ignored_tables_ > 0) {
    --ignored_tables_;
    return;
  }
  if (IsStructural(name)) {
    BlockEnd(name);
    return;
  }
  if (IsLineElement(name)) {
    LineElementEdge();
    return;
  }
  if (const char* tag = InlineTagOf(name)) InlineTag(tag, false);
}

void XhtmlToText::Characters(std::string_view text) {
  if (skip_depth_ > 0) return;
  if (pre_depth_ > 0) {
    if (block_depth_ > 0) {
      AppendEscaped(out_, text);
      return;
    }
    // A listing's text runs to "</programlisting>", which it must not hold.
    for (size_t i = 0; i < text.size(); ++i) {
      out_ += text[i];
      if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/') out_ += ' ';
    }
    return;
  }
  // White space is collapsed across calls as well: "a " followed by " b" gives "a b", while "fo"
  // followed by "o" stays one word, since no space is pending between them.
  size_t i = 0;
  while (i < text.size()) {
    if (IsSpace(text[i])) {
      while (i < text.size() && IsSpace(text[i])) ++i;
      Space();
      continue;
    }
    size_t end = i;
    while (end < text.size() && !IsSpace(text[end])) ++end;
    if (block_depth_ > 0) {
      // Comes before the pending space is looked at, since a newly opened para cancels it.
      OpenParaIfNeeded();
      if (pending_space_) out_ += ' ';
      AppendEscaped(out_, text.substr(i, end - i));
    } else {
      if (pending_space_) out_ += ' ';
      out_.append(text.data() + i, end - i);
    }
    pending_space_ = false;
    i = end;
  }
}

std::string XhtmlToText::Finish() {
  while (block_depth_ > 0) LeaveBlock();
  size_t begin = 0;
  while (begin < out_.size() && IsSpace(out_[begin])) ++begin;
  size_t end = out_.size();
  while (end > begin && IsSpace(out_[end - 1])) --end;
  // out_ itself stays untrimmed, so Size() can be larger than the string returned.
  return out_.substr(begin, end - begin);
}

}  // namespace rurirud::reqif
