// Headless Chromium over --remote-debugging-pipe (file descriptors 3 and 4, NUL-ended JSON).
#include "tests/publish/chromium_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

namespace rurirud::testing {

namespace {

using nlohmann::json;

// Starts Chromium as a child process and exchanges NUL-ended JSON messages with it over two pipes,
// or runs it once just to write a screenshot. The constructor stores the process id and the
// parent's pipe ends, on which the other methods depend, so started() must be true before Visit is
// used. Visit issues its commands through Call, which reads with ReadMessage until the reply with
// its id arrives and puts the other messages in an event list. Visit sorts that list into requests
// and problems at the end. Bytes read beyond one message wait in buffer_, so reading has to go
// through ReadMessage.
std::vector<std::string> BrowserFlags(const std::string& profile) {
  std::vector<std::string> flags{"--headless",
                                 "--disable-gpu",
                                 "--disable-quic",
                                 "--no-first-run",
                                 "--disable-background-networking",
                                 "--disable-component-update",
                                 "--disable-sync",
                                 "--hide-scrollbars",
                                 "--user-data-dir=" + profile};
  // Chromium refuses to start as root with its sandbox on.
  if (::geteuid() == 0) flags.push_back("--no-sandbox");
  return flags;
}

// Asks every 50 ms without blocking, so 10000 allows 200 tries. True means the child has ended and
// has also been reaped; false leaves it to the caller to kill it.
bool WaitFor(int pid, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 50) {
    int status;
    if (::waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// In a forked child: runs `program` with `args` (args[0] the program), its
// standard streams on /dev/null; never returns.
[[noreturn]] void ExecQuietly(const std::string& program, std::vector<std::string>& args) {
  // Opened for reading and writing because one descriptor serves as input and as both outputs.
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, 0);
  ::dup2(null, 1);
  ::dup2(null, 2);
  // The pointers refer to the strings in `args`, which must stay unchanged until execv.
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

std::string FindChromium() {
  const char* path = std::getenv("PATH");
  // Falls back to the two usual folders when PATH is not set.
  std::string folders = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  // For "a:b" the first round ends at 1 and the second at 3, the size; start then becomes 4 and
  // the loop stops. The first executable match wins, as in a shell.
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string candidate = folders.substr(start, end - start) + "/chromium";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// When it returns early, pid_ stays -1, started() is false and why_not_ holds the reason.
ChromiumSession::ChromiumSession(const std::string& profile_directory) {
  const std::string program = FindChromium();
  if (program.empty()) {
    why_not_ = "no chromium on PATH (Debian package chromium)";
    return;
  }
  int to_browser[2], from_browser[2];
  if (::pipe2(to_browser, O_CLOEXEC) != 0 || ::pipe2(from_browser, O_CLOEXEC) != 0) {
    why_not_ = "no pipes";
    return;
  }
  std::vector<std::string> args{program};
  for (const std::string& flag : BrowserFlags(profile_directory)) args.push_back(flag);
  args.push_back("--remote-debugging-pipe");
  args.push_back("about:blank");
  const pid_t pid = ::fork();
  if (pid == 0) {
    // The browser reads commands on 3 and writes replies on 4.
    ::dup2(to_browser[0], 3);
    ::dup2(from_browser[1], 4);
    ExecQuietly(program, args);
  }
  ::close(to_browser[0]);
  ::close(from_browser[1]);
  // The parent has closed the two ends it does not use, so reading reports end of file once no
  // browser process holds the write end.
  to_browser_ = to_browser[1];
  from_browser_ = from_browser[0];
  pid_ = pid;
}

ChromiumSession::~ChromiumSession() {
  // pid_ is still -1 when the constructor returned early, and there is no browser to stop.
  if (pid_ <= 0) return;
  std::vector<std::string> ignored;
  // Asks for an orderly exit first. Call stores stray messages through the pointer, so it needs a
  // real vector even though nobody reads it.
  Call("Browser.close", "{}", "", 10, &ignored);
  ::close(to_browser_);
  if (!WaitFor(pid_, 10000)) {
    ::kill(pid_, SIGKILL);
    // The killed child still has to be reaped, or it would remain as a zombie.
    WaitFor(pid_, 10000);
  }
  ::close(from_browser_);
}

// One read can bring half a message or several, so bytes gather in buffer_ until a NUL ends one.
// False means that the time ran out, the pipe closed or the read failed.
bool ChromiumSession::ReadMessage(std::string& message, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (true) {
    // Looks in the buffer before the clock, so a message already received is returned even with no
    // time left.
    const size_t end = buffer_.find('\0');
    if (end != std::string::npos) {
      message = buffer_.substr(0, end);
      // Drops the message and its NUL; the start of the next message stays for a later call.
      buffer_.erase(0, end + 1);
      return true;
    }
    // Worked out anew each round, so a message that trickles in cannot stretch the deadline.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{from_browser_, POLLIN, 0};
    // A timeout and an interrupted poll both go back to the deadline check.
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[65536];
    const ssize_t got = ::read(from_browser_, chunk, sizeof chunk);
    if (got <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(got));
  }
}

// Sends one command and waits for its reply; events that arrive meanwhile go to `events`.
std::string ChromiumSession::Call(const std::string& method, const std::string& params_json, const std::string& session,
                                  int timeout_s, std::vector<std::string>* events) {
  // A fresh id for each command means that a late reply to one that timed out is not taken for the
  // answer to the next.
  const int id = next_id_++;
  json command{{"id", id}, {"method", method}, {"params", json::parse(params_json)}};
  // Without a session the command is for the browser itself, with one for the attached tab.
  if (!session.empty()) command["sessionId"] = session;
  // The NUL is built by count, because a "\0" literal would be taken as an empty string.
  const std::string text = command.dump() + std::string(1, '\0');
  if (::write(to_browser_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return "";
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  std::string message;
  while (std::chrono::steady_clock::now() < deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!ReadMessage(message, static_cast<int>(left.count()))) return "";
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so lands
    // among the events.
    const json reply = json::parse(message, nullptr, false);
    if (reply.is_object() && reply.contains("id") && reply["id"] == id) return message;
    events->push_back(message);
  }
  return "";
}

PageVisit ChromiumSession::Visit(const std::string& url, int timeout_s) {
  PageVisit visit;
  std::vector<std::string> events;
  // Call returns "" on failure, which parses to a discarded value, so the check below covers
  // timeouts as well as error replies.
  const json created =
      json::parse(Call("Target.createTarget", R"({"url":"about:blank"})", "", timeout_s, &events), nullptr, false);
  if (!created.is_object() || !created.contains("result")) {
    visit.problems.push_back("no tab: " + created.dump());
    return visit;
  }
  const std::string target = created["result"]["targetId"];
  const json attached = json::parse(
      Call("Target.attachToTarget", json{{"targetId", target}, {"flatten", true}}.dump(), "", timeout_s, &events),
      nullptr, false);
  if (!attached.is_object() || !attached.contains("result")) {
    visit.problems.push_back("cannot attach: " + attached.dump());
    return visit;
  }
  const std::string session = attached["result"]["sessionId"];
  // These must be on before the navigation, or the page's first requests and messages would go
  // unreported.
  for (const char* domain : {"Runtime.enable", "Log.enable", "Network.enable", "Page.enable"}) {
    Call(domain, "{}", session, timeout_s, &events);
  }
  // Whatever the blank page caused is not counted against `url`.
  events.clear();
  Call("Page.navigate", json{{"url", url}}.dump(), session, timeout_s, &events);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeout_s);
  // The load event may already have been collected while Call waited for the navigation's reply,
  // so the list is searched before anything more is read.
  auto loaded = [&] {
    for (const std::string& event : events) {
      if (event.find("\"Page.loadEventFired\"") != std::string::npos) return true;
    }
    return false;
  };
  std::string message;
  while (!loaded() && std::chrono::steady_clock::now() < deadline) {
    // Waits at most a second at a time so that the deadline is checked regularly.
    if (ReadMessage(message, 1000)) events.push_back(message);
  }
  visit.loaded = loaded();
  // A round trip after the load, so that late events are in.
  Call("Runtime.evaluate", R"({"expression":"document.readyState"})", session, timeout_s, &events);
  for (const std::string& text : events) {
    const json event = json::parse(text, nullptr, false);
    if (!event.is_object() || !event.contains("method")) continue;
    const std::string method = event["method"];
    const json& params = event["params"];
    if (method == "Network.requestWillBeSent") {
      visit.requests.push_back(params["request"]["url"]);
    } else if (method == "Network.loadingFailed") {
      visit.problems.push_back("failed request: " + params.dump());
    } else if (method == "Network.responseReceived" && params["response"].value("status", 200) >= 400) {
      // A response without a status counts as 200; 404 is reported, 399 is not.
      visit.problems.push_back("error response: " + params["response"].value("url", std::string()));
    } else if (method == "Runtime.exceptionThrown") {
      visit.problems.push_back("exception: " + params.dump());
    } else if (method == "Runtime.consoleAPICalled" &&
               (params["type"] == "error" || params["type"] == "assert" || params["type"] == "warning")) {
      // Warnings count as problems here, along with errors and failed assertions.
      visit.problems.push_back("console " + params["type"].get<std::string>() + ": " + params["args"].dump());
    } else if (method == "Log.entryAdded" &&
               (params["entry"]["level"] == "error" || params["entry"]["level"] == "warning")) {
      visit.problems.push_back("log: " + params["entry"].dump());
    }
  }
  Call("Target.closeTarget", json{{"targetId", target}}.dump(), "", timeout_s, &events);
  return visit;
}

bool Screenshot(const std::string& url, const std::string& png, const std::string& profile_directory, int width,
                int height) {
  const std::string program = FindChromium();
  if (program.empty()) return false;
  ::unlink(png.c_str());
  std::vector<std::string> args{program};
  for (const std::string& flag : BrowserFlags(profile_directory)) args.push_back(flag);
  args.push_back("--window-size=" + std::to_string(width) + "," + std::to_string(height));
  args.push_back("--screenshot=" + png);
  args.push_back(url);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ExecQuietly(program, args);
  }
  if (!WaitFor(pid, 120000)) {
    ::kill(pid, SIGKILL);
    WaitFor(pid, 10000);
    return false;
  }
  // An older file was removed before the start, so a readable one was written since then. The
  // browser's exit status plays no part.
  return ::access(png.c_str(), R_OK) == 0;
}

}  // namespace rurirud::testing
