// Starting Apache FOP for one document.
#include "publish/fop.h"

#include <unistd.h>

#include <cstdio>

#include "publish/external_tools.h"

namespace rurirud::publish {

namespace {

// Seconds, so a single FOP run may take a quarter of an hour.
constexpr int kFopTimeoutSeconds = 900;

// The last lines of FOP's output, where its reason stands.
std::string Tail(const std::string& text) {
  size_t at = text.size();
  for (int lines = 0; at > 0 && lines < 6; --at) {
    if (text[at - 1] == '\n') ++lines;
  }
  std::string tail = text.substr(at);
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == ' ')) tail.pop_back();
  while (!tail.empty() && tail.front() == '\n') tail.erase(0, 1);
  return tail;
}

}  // namespace

std::string FopMissingMessage() {
  std::string missing = MissingToolMessage("fop");
  // Java is asked about only when FOP itself is there, so one message comes back at a time.
  if (missing.empty()) missing = MissingToolMessage("java");
  return missing;
}

bool RunFop(const std::string& fo, const std::string& pdf, std::string& error) {
  const std::string temporary = pdf + ".tmp";
  const ToolRun run = RunTool({"fop", "-q", "-fo", fo, "-pdf", temporary}, kFopTimeoutSeconds);
  // Status 0 alone is not enough: without a readable temporary file there is nothing to rename.
  if (run.status != 0 || ::access(temporary.c_str(), R_OK) != 0) {
    ::unlink(temporary.c_str());
    error = "FOP failed (status " + std::to_string(run.status) + "): " + Tail(run.output);
    return false;
  }
  if (std::rename(temporary.c_str(), pdf.c_str()) != 0) {
    ::unlink(temporary.c_str());
    error = "cannot write " + pdf;
    return false;
  }
  return true;
}

}  // namespace rurirud::publish
