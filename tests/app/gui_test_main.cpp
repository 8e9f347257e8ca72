// GoogleTest main for tests that need a running toolkit: a minimal wx
// application is initialised (on the Xvfb display of the test) around the tests.
#include <cstdio>
#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }  // no command-line parsing, no window
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  wxApp::SetInstance(new TestApp);
  if (!wxEntryStart(argc, argv)) {
    std::fprintf(stderr, "cannot initialise the toolkit (no display?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  wxTheApp->SetExitOnFrameDelete(false);
  int result = RUN_ALL_TESTS();
  // The tests are done: the process ends here. The toolkit's teardown was
  // seen to block now and then on the private display, after every test had
  // passed, until the test timed out.
  std::fflush(nullptr);
  std::_Exit(result);
}
