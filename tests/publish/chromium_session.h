// Headless Chromium driven over its DevTools pipe: load a page, collect what went wrong.
#pragma once

#include <string>
#include <vector>

namespace rurirud::testing {

struct PageVisit {
  bool loaded = false;                // the load event came
  std::vector<std::string> problems;  // console errors, exceptions, failed requests
  std::vector<std::string> requests;  // every URL the page asked for
};

// One browser for a few pages: Debian's chromium from PATH, headless, with a
// fresh profile; --no-sandbox only when running as root. Stops by itself.
class ChromiumSession {
 public:
  explicit ChromiumSession(const std::string& profile_directory);
  ~ChromiumSession();
  ChromiumSession(const ChromiumSession&) = delete;
  ChromiumSession& operator=(const ChromiumSession&) = delete;

  bool started() const { return pid_ > 0; }
  const std::string& why_not() const { return why_not_; }

  // Opens `url` in a new tab and waits (at most `timeout_s`) for it to load.
  PageVisit Visit(const std::string& url, int timeout_s = 60);

 private:
  std::string Call(const std::string& method, const std::string& params_json, const std::string& session, int timeout_s,
                   std::vector<std::string>* events);
  bool ReadMessage(std::string& message, int timeout_ms);

  int pid_ = -1;
  int to_browser_ = -1;
  int from_browser_ = -1;
  int next_id_ = 1;
  std::string buffer_;
  std::string why_not_;
};

// The chromium program on PATH, or "".
std::string FindChromium();

// Takes a screenshot of `url` into `png` with Chromium's own --screenshot; true when the file was written.
bool Screenshot(const std::string& url, const std::string& png, const std::string& profile_directory, int width = 1100,
                int height = 1400);

}  // namespace rurirud::testing
