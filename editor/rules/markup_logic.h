// The markup and insertion helpers beside the item text box, without the
// window: tag lists, the DocBook-block test, wrapping, insertion fragments
// and the two wizards. Texts are sequences of characters (code points) and
// positions are character offsets, as in the text box.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "interfaces/dialogs.h"

namespace rurirud {

const std::vector<std::string>& NoviceMarkupTags();
const std::vector<std::string>& ExpertMarkupTags();

// True when position `p` of `text` lies inside a "<docbook>" block that has
// not been closed before it (markers in any letter case).
bool InsideDocBookBlock(const std::u32string& text, std::size_t p);

enum class WrapKind { Markup, Emphasis, Command, Coding, Listing, DocBook, Trace };

// One edit of the text box: replace [from, to) by `replacement`, then select
// [select_from, select_to).
struct TextEdit {
  std::size_t from = 0;
  std::size_t to = 0;
  std::u32string replacement;
  std::size_t select_from = 0;
  std::size_t select_to = 0;
};

// Wrapping the selection [from, to) (either order). nullopt when nothing is
// selected or the DocBook button's selection ends inside a block. `tag` is
// the name chosen for the Markup button.
std::optional<TextEdit> WrapSelection(const std::u32string& text, long from, long to, WrapKind kind,
                                      const std::string& tag = std::string());

enum class InsertKind { Graphic, LongDash, Footnote, Hyperlink, List, Table };

// Inserting `fragment` at caret `caret` (a bare caret: from == to), with the
// blank lines and block markers as needed; the first "TBD" is selected, or
// the caret left after a fragment without one.
std::optional<TextEdit> InsertFragment(const std::u32string& text, long from, long to, InsertKind kind,
                                       const std::string& fragment);

// The fixed fragments of the graphic, long dash, footnote and hyperlink buttons.
const std::string& FixedFragment(InsertKind kind);

// List fragment: kind 0 bullets, 1..5 the numbered kinds.
std::string ListFragment(int kind, long items, bool continues, bool inherits);

// Table fragment: width kind 0 Don't care .. 4 Points.
std::string TableFragment(long columns, long rows, int width_kind, bool headings);

// The wizards' questions through the dialogs seam; nullopt when any was cancelled.
std::optional<std::string> AskListFragment(Dialogs& dialogs);
std::optional<std::string> AskTableFragment(Dialogs& dialogs);

}  // namespace rurirud
