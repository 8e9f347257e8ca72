// The floor of the first-window benchmark (bench/start_bench.py): the
// toolkit's own start to a first window, a frame with a menu bar, a tool bar
// and a status line like Rurirud's main window, in a program that does
// nothing else. Closing the frame ends it.
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

namespace {

class FloorApp : public wxApp {
 public:
  bool OnInit() override {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "first window floor", wxDefaultPosition, wxSize(600, 400));
    auto* menus = new wxMenuBar;
    auto* file = new wxMenu;
    file->Append(wxID_EXIT, "Quit");
    menus->Append(file, "File");
    frame->SetMenuBar(menus);
    frame->CreateToolBar(wxTB_HORIZONTAL | wxNO_BORDER)->Realize();
    frame->CreateStatusBar(1);
    frame->SetStatusText("ready");
    frame->Centre(wxBOTH);
    frame->Show();
    return true;
  }
};

}  // namespace

// Started as Rurirud starts its window code.
int main(int argc, char** argv) {
  wxApp::SetInstance(new FloorApp);
  return wxEntry(argc, argv);
}
