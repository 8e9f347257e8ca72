// GoogleTest main for the editor's tests: a minimal wx application runs on
// the test's Xvfb display around the tests.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {

class EditorTestApp : public wxApp {
 public:
  bool OnInit() override {
    wxInitAllImageHandlers();
    // Toolkit errors go to the test log; a log window would wait for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    return true;
  }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new EditorTestApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot initialise the toolkit (no display?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  wxTheApp->SetExitOnFrameDelete(false);
  const int result = RUN_ALL_TESTS();
  // The tests are done: the process ends here. The toolkit's teardown was
  // seen to block now and then on the private display, after every test had
  // passed, until the test timed out.
  std::fflush(nullptr);
  std::_Exit(result);
}
