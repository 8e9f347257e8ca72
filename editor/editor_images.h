// The pictures of the editor's image buttons (our own XPM drawings in images/).
#pragma once

#include <wx/bitmap.h>

namespace rurirud {

enum class EditorImage {
  AddItem,
  AddSubItem,
  AddCustomItem,
  AddCustomSubItem,
  Delete,
  Save,
  Build,
  Search,
  FindAgain,
  Back,
  Next,
  Markup,
  Emphasis,
  Command,
  Coding,
  Listing,
  DocBook,
  Trace,
  Table,
  List,
  Graphic,
  Hyperlink,
  Footnote,
  LongDash,
  ApplicabilityBlank,
  ObjectiveYes,
  ObjectiveIndependent,
  CategoryCc2,
  CategoryCc1
};

wxBitmap EditorBitmap(EditorImage image);

// The picture of an objective value (0 blank, 1 open circle, 2 filled circle)
// and of a control-category value (0 blank, 1 circled "2", 2 circled "1").
wxBitmap ObjectiveBitmap(unsigned value);
wxBitmap ControlCategoryBitmap(unsigned value);

}  // namespace rurirud
