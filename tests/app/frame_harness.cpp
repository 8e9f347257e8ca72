/*
 * Drives the real main window from a test: menu commands arrive synchronously, the context points
 * at scripted dialogs, and a timer can close toolkit dialogs that run their own modal loop. The
 * constructor fills in the context before it creates the frame, which receives it at construction.
 * Tests then send commands and read back the status line, the context and the recorded dialogs.
 * The destructor deletes the frame unless it is gone or already queued for destruction. The
 * dataset helpers supply a small tree and flatten or search it.
 */
#include "tests/app/frame_harness.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "dataset/dataset_reader.h"

namespace rurirud::testing {

void ProcessPending() {
  if (wxTheApp == nullptr) return;
  wxTheApp->ProcessPendingEvents();
  // ProcessIdle returns true while handlers want more idle time; the cap of three rounds keeps
  // such a handler from holding the test here.
  for (int i = 0; i < 3 && wxTheApp->ProcessIdle(); ++i) {
  }
}

class ModalDialogCloser::Timer : public wxTimer {
 public:
  // The timer repeats every 50 ms from construction on, but ticks arrive only while an event loop
  // runs, so create the closer before entering the modal loop.
  explicit Timer(std::function<void(wxDialog&)> inspect) : inspect_(std::move(inspect)) { Start(50); }
  void Notify() override {
    for (wxWindow* window : wxTopLevelWindows) {
      auto* dialog = dynamic_cast<wxDialog*>(window);
      if (dialog == nullptr || !dialog->IsModal()) continue;
      // Stopped before `inspect` runs, since an event loop started there could otherwise deliver a
      // tick and re-enter Notify.
      Stop();
      closed = true;
      if (inspect_) inspect_(*dialog);
      dialog->EndModal(0);
      return;
    }
    // 400 ticks of 50 ms are about 20 s; the next tick without a modal dialog stops the timer and
    // records a test failure.
    if (++ticks_ > 400) {
      Stop();
      ADD_FAILURE() << "no modal dialog appeared";
    }
  }
  bool closed = false;

 private:
  std::function<void(wxDialog&)> inspect_;
  int ticks_ = 0;
};

ModalDialogCloser::ModalDialogCloser(std::function<void(wxDialog&)> inspect) : timer_(new Timer(std::move(inspect))) {}
ModalDialogCloser::~ModalDialogCloser() { delete timer_; }
bool ModalDialogCloser::closed() const { return timer_->closed; }

FrameHarness::FrameHarness(bool show_advisory, bool do254) {
  context.dialogs = &dialogs;
  context.settings.show_advisory = show_advisory;
  context.settings.lock_server_port = 0;
  if (do254) {
    context.settings.do254_mode = true;
    context.settings.template_file_name = ".template254.xml";
  }
  frame = new RurirudFrame(context, nullptr, wxID_ANY, do254 ? "DO-254 Rurirud" : "DO-178B Rurirud", wxPoint(20, 20),
                           wxSize(500, 340), wxDEFAULT_FRAME_STYLE);
  // The weak reference turns null when the window is deleted, while `frame` keeps the old address;
  // ask WindowGone before using `frame` after a closing command.
  alive = frame;
  frame->SetEditorOpener([this](wxFrame*, AppContext&) { ++editor_opened; });
}

FrameHarness::~FrameHarness() {
  if (!WindowGone()) delete frame;
  ProcessPending();
}

void FrameHarness::Menu(int id, bool checked) {
  // Only the event is sent; the menu item's own check mark is left as it was, so tests set it
  // themselves.
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(frame);
  event.SetInt(checked ? 1 : 0);
  frame->ProcessWindowEvent(event);
}

void FrameHarness::CloseBox() { frame->Close(false); }

bool FrameHarness::WindowGone() const {
  // A closed top-level window is first queued and deleted later in idle time; counting the queued
  // state as gone keeps the destructor from deleting it twice.
  return alive.get() == nullptr || wxTheApp->IsScheduledForDestruction(alive.get());
}

std::string FrameHarness::StatusText() const { return std::string(frame->GetStatusBar()->GetStatusText(0).utf8_str()); }

void FrameHarness::LoadAsOpened(const std::string& path) {
  // A failed ASSERT returns from this method only: the path and loaded flag stay unset, and the
  // calling test carries on.
  ASSERT_EQ(0, LoadDataset(path, context.dataset.root.item, context.settings.do254_mode)) << path;
  context.dataset.path = path;
  context.dataset_loaded = true;
  frame->ShowStatus(path);
}

// Applicability: BA..BE are levels A..E, "YN" needed (objective yes, no
// category), "NN" not needed; A1 is one of the three extra entries.
std::string SmallDatasetText() {
  return "<Project>\n"
         "<Plans BA=\"YN\" BB=\"YN\" BC=\"YN\" BD=\"YN\" PSAC=\"YES\">plan text\n"
         "<Only_A BA=\"YN\">a only</Only_A>\n"
         "<A_and_B BA=\"YN\" BB=\"YN\">a and b</A_and_B>\n"
         "<Plan_D BD=\"YN\">d</Plan_D>\n"
         "</Plans>\n"
         "<Neutral>neutral\n"
         "<Deep_A BA=\"YN\">deep a</Deep_A>\n"
         "<Deep_B BB=\"YN\">deep b</Deep_B>\n"
         "</Neutral>\n"
         "<Through_A1 A1=\"YN\">a1 only</Through_A1>\n"
         "<Blank>blank</Blank>\n"
         "</Project>\n";
}

namespace {
void Outline(const DataItem* item, const std::string& prefix, std::string& out) {
  // Preorder walk into one shared string: A with child B and next sibling C gives "A,A/B,C".
  for (; item != nullptr; item = item->next) {
    if (!out.empty()) out += ",";
    out += prefix + item->title;
    Outline(item->child, prefix + item->title + "/", out);
  }
}

const DataItem* Find(const DataItem* item, const std::string& title) {
  for (; item != nullptr; item = item->next) {
    if (item->title == title) return item;
    if (const DataItem* found = Find(item->child, title)) return found;
  }
  return nullptr;
}
}  // namespace

std::string TreeOutline(const DataItem& root) {
  std::string out;
  Outline(root.child, "", out);
  return out;
}

// The search begins at the root itself, unlike TreeOutline, which begins at its child; with
// duplicate titles the first in preorder wins.
const DataItem* FindItem(const DataItem& root, const std::string& title) { return Find(&root, title); }

}  // namespace rurirud::testing
