// Turning the XHTML of a ReqIF value into item text: lines, inline tags, listings and DocBook blocks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rurirud::reqif {

// Fed with the elements and characters of one value as a streaming parser
// meets them, with element names without their namespace prefix. Paragraphs,
// headings and divisions become lines; emphasis, code, subscripts and
// superscripts inline tags; preformatted text a program listing; lists and
// tables a DocBook block; objects and images a graphic in a DocBook block,
// whose files Graphics() names. Everything else gives its text.
class XhtmlToText {
 public:
  // `reference`: the data or src attribute of an object or image, or "".
  void Start(std::string_view name, std::string_view reference = {});
  void End(std::string_view name);
  void Characters(std::string_view text);

  // The item text, without white space around it.
  std::string Finish();
  size_t Size() const { return out_.size(); }
  const std::vector<std::string>& Graphics() const { return graphics_; }

 private:
  struct Table {
    size_t cols_at = 0;  // where the column count goes
    int cells = 0;       // in the current row
    int cols = 1;
    bool body_open = false;     // a tbody opened for rows outside one
    bool section_open = false;  // inside a thead, tbody or tfoot
  };
  void NewLine();
  void Space();
  void Text(std::string_view text);
  void EnterBlock();
  void LeaveBlock();
  void OpenParaIfNeeded();
  void CloseParaIfOpen();
  // A line element's edge: a new line, or inside a block a space after the open paragraph.
  void LineElementEdge();
  void BlockStart(std::string_view name);
  void BlockEnd(std::string_view name);
  void InlineTag(std::string_view name, bool open);
  bool IsStructural(std::string_view name) const;

  std::string out_;
  std::vector<std::string> graphics_;
  int block_depth_ = 0;     // open lists and tables: inside a DocBook block
  int pre_depth_ = 0;       // open pre elements
  int skip_depth_ = 0;      // inside an object's fallback content
  int ignored_tables_ = 0;  // tables inside a table
  bool para_open_ = false;  // inside a block: a para opened for loose text
  bool pending_space_ = false;
  std::vector<Table> tables_;
  std::vector<bool> para_wanted_;  // per open block container
};

}  // namespace rurirud::reqif
