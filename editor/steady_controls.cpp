// Controls that show each new state at once, without the theme's fade from
// the previous one.
#include "editor/steady_controls.h"

#include <wx/window.h>

namespace rurirud {

namespace {

#ifdef __WXGTK3__
// The toolkit's style sheet for one control is reached through a member
// that only window classes may call; this class lends it to the editor.
struct ControlStyle : wxWindow {
  static void Apply(wxWindow& window, const char* css) {
    const auto apply = static_cast<void (wxWindow::*)(const char*)>(&ControlStyle::GTKApplyCssStyle);
    (window.*apply)(css);
  }
};
#endif

}  // namespace

void ShowStatesAtOnce(wxWindow& parent) {
#ifdef __WXGTK3__
  // The theme fades check marks, button states and the like over about 200
  // ms, restyling and redrawing the controls once per frame. A selection in
  // the editor changes many of them at once, and those frames came after
  // each selection (or into the next), so they are left out: each control
  // goes straight to its new look.
  for (wxWindow* child : parent.GetChildren()) ControlStyle::Apply(*child, "* { transition: none; }");
#else
  (void)parent;
#endif
}

}  // namespace rurirud
