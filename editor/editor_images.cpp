/*
 * Turns picture names and stored flag values into bitmaps for the editor's buttons. EditorBitmap
 * maps an enumerator to XPM data included in the program, so no image file is opened at run time.
 * ObjectiveBitmap and ControlCategoryBitmap first choose an enumerator from a small number and
 * then go through EditorBitmap, sharing its blank picture for values they do not know.
 */
#include "editor/editor_images.h"

#include <wx/image.h>

#include "editor/images/add_custom_item.xpm"
#include "editor/images/add_custom_sub_item.xpm"
#include "editor/images/add_item.xpm"
#include "editor/images/add_sub_item.xpm"
#include "editor/images/applicability_blank.xpm"
#include "editor/images/back.xpm"
#include "editor/images/build_documents.xpm"
#include "editor/images/category_cc1.xpm"
#include "editor/images/category_cc2.xpm"
#include "editor/images/coding.xpm"
#include "editor/images/command.xpm"
#include "editor/images/delete_item.xpm"
#include "editor/images/docbook.xpm"
#include "editor/images/emphasis.xpm"
#include "editor/images/find_again.xpm"
#include "editor/images/footnote.xpm"
#include "editor/images/graphic.xpm"
#include "editor/images/hyperlink.xpm"
#include "editor/images/list.xpm"
#include "editor/images/listing.xpm"
#include "editor/images/long_dash.xpm"
#include "editor/images/markup.xpm"
#include "editor/images/next.xpm"
#include "editor/images/objective_independent.xpm"
#include "editor/images/objective_yes.xpm"
#include "editor/images/save_dataset.xpm"
#include "editor/images/search.xpm"
#include "editor/images/table.xpm"
#include "editor/images/trace.xpm"

namespace rurirud {

wxBitmap EditorBitmap(EditorImage image) {
  // There is no default case, so a compiler that checks switches over enums can point out an
  // enumerator added without a picture. A new picture needs its include above, its enumerator in
  // the header and a case here.
  switch (image) {
    case EditorImage::AddItem:
      return wxBitmap(add_item_xpm);
    case EditorImage::AddSubItem:
      return wxBitmap(add_sub_item_xpm);
    case EditorImage::AddCustomItem:
      return wxBitmap(add_custom_item_xpm);
    case EditorImage::AddCustomSubItem:
      return wxBitmap(add_custom_sub_item_xpm);
    case EditorImage::Delete:
      return wxBitmap(delete_item_xpm);
    case EditorImage::Save:
      return wxBitmap(save_dataset_xpm);
    case EditorImage::Build:
      return wxBitmap(build_documents_xpm);
    case EditorImage::Search:
      return wxBitmap(search_xpm);
    case EditorImage::FindAgain:
      return wxBitmap(find_again_xpm);
    case EditorImage::Back:
      return wxBitmap(back_xpm);
    case EditorImage::Next:
      return wxBitmap(next_xpm);
    case EditorImage::Markup:
      return wxBitmap(markup_xpm);
    case EditorImage::Emphasis:
      return wxBitmap(emphasis_xpm);
    case EditorImage::Command:
      return wxBitmap(command_xpm);
    case EditorImage::Coding:
      return wxBitmap(coding_xpm);
    case EditorImage::Listing:
      return wxBitmap(listing_xpm);
    case EditorImage::DocBook:
      return wxBitmap(docbook_xpm);
    case EditorImage::Trace:
      return wxBitmap(trace_xpm);
    case EditorImage::Table:
      return wxBitmap(table_xpm);
    case EditorImage::List:
      return wxBitmap(list_xpm);
    case EditorImage::Graphic:
      return wxBitmap(graphic_xpm);
    case EditorImage::Hyperlink:
      return wxBitmap(hyperlink_xpm);
    case EditorImage::Footnote:
      return wxBitmap(footnote_xpm);
    case EditorImage::LongDash:
      return wxBitmap(long_dash_xpm);
    case EditorImage::ApplicabilityBlank:
      return wxBitmap(applicability_blank_xpm);
    case EditorImage::ObjectiveYes:
      return wxBitmap(objective_yes_xpm);
    case EditorImage::ObjectiveIndependent:
      return wxBitmap(objective_independent_xpm);
    case EditorImage::CategoryCc2:
      return wxBitmap(category_cc2_xpm);
    case EditorImage::CategoryCc1:
      return wxBitmap(category_cc1_xpm);
  }
  // Reached only when image holds a value that matches no case; the blank picture keeps the
  // function returning a valid choice.
  return wxBitmap(applicability_blank_xpm);
}

// Zero and values above 2 both fall through to the blank picture, so callers need not limit the
// range first.
wxBitmap ObjectiveBitmap(unsigned value) {
  if (value == 1) return EditorBitmap(EditorImage::ObjectiveYes);
  if (value == 2) return EditorBitmap(EditorImage::ObjectiveIndependent);
  return EditorBitmap(EditorImage::ApplicabilityBlank);
}

// The value is not the category number: the two run in opposite directions. A value of 1 gives
// CategoryCc2 and 2 gives CategoryCc1, so swapping these lines to look tidy would show the wrong
// category.
wxBitmap ControlCategoryBitmap(unsigned value) {
  if (value == 1) return EditorBitmap(EditorImage::CategoryCc2);
  if (value == 2) return EditorBitmap(EditorImage::CategoryCc1);
  return EditorBitmap(EditorImage::ApplicabilityBlank);
}

}  // namespace rurirud
