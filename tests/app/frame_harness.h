// A real main window over a test's own context and scripted dialogs.
#pragma once

#include <functional>
#include <string>

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "app/rurirud_frame.h"
#include "startup/app_context.h"
#include "tests/support/scripted_dialogs.h"

namespace rurirud::testing {

class FrameHarness {
 public:
  // The advisory is off and no lock server is used unless a test says so.
  explicit FrameHarness(bool show_advisory = false, bool do254 = false);
  ~FrameHarness();  // destroys the window if it still lives
  FrameHarness(const FrameHarness&) = delete;
  FrameHarness& operator=(const FrameHarness&) = delete;

  // Sends the menu command `id` through the window's event table.
  void Menu(int id, bool checked = false);
  // The close box.
  void CloseBox();
  // True once the window has destroyed itself (Quit, the close box).
  bool WindowGone() const;
  std::string StatusText() const;

  // Loads `path` as if the Open command had done it (no lock, port 0).
  void LoadAsOpened(const std::string& path);

  AppContext context;
  ScriptedDialogs dialogs;
  RurirudFrame* frame = nullptr;
  wxWeakRef<RurirudFrame> alive;  // null once the window is deleted
  int editor_opened = 0;          // times the window opened the editor
};

// Flushes the toolkit's pending deletions and events.
void ProcessPending();

// Once a modal dialog is showing (checked every 50 ms for at most 20 s),
// gives it to `inspect` and ends its modal loop with 0. Lives as long as
// the modal loop it watches; destroy it after the loop has returned.
class ModalDialogCloser {
 public:
  explicit ModalDialogCloser(std::function<void(wxDialog&)> inspect);
  ~ModalDialogCloser();
  bool closed() const;

 private:
  class Timer;
  Timer* timer_;
};

// A small dataset tree (see frame_harness.cpp for its shape).
std::string SmallDatasetText();

// Titles of the root's subtree in order, "Parent/Child" joined by ",".
std::string TreeOutline(const DataItem& root);
const DataItem* FindItem(const DataItem& root, const std::string& title);

}  // namespace rurirud::testing
