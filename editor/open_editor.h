// Opening the modal dataset editor from the main window.
#pragma once

class wxFrame;

namespace rurirud {

struct AppContext;

// Opens the editor on the context's dataset, modal over `frame`, and writes
// the frame's status line when it returns.
void OpenEditor(wxFrame* frame, AppContext& context);

}  // namespace rurirud
