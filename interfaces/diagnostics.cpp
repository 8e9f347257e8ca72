// Printing the reader's and generation's lines, or keeping them.
#include "interfaces/diagnostics.h"

#include <cstdio>

namespace rurirud {

namespace {

constexpr std::string_view kHintFrame = "-----------------------------------------------------\n";

}  // namespace

// Builds in memory the same bytes StreamDiagnostics::Line writes, so a change to the framing must
// be made in both. A kMarkupHint "a" gives the dashed line, "a\n", then the dashed line again;
// other kinds give just "a\n".
std::string ConsoleForm(DiagnosticKind kind, std::string_view text) {
  std::string form;
  if (kind == DiagnosticKind::kMarkupHint) form += kHintFrame;
  form += text;
  form += '\n';
  if (kind == DiagnosticKind::kMarkupHint) form += kHintFrame;
  return form;
}

void StreamDiagnostics::Line(DiagnosticKind kind, std::string_view text) {
  std::FILE* stream = kind == DiagnosticKind::kFileWarning ? stderr : stdout;
  if (kind == DiagnosticKind::kMarkupHint) std::fwrite(kHintFrame.data(), 1, kHintFrame.size(), stream);
  // Written by size because a string_view need not end in a zero byte.
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  if (kind == DiagnosticKind::kMarkupHint) std::fwrite(kHintFrame.data(), 1, kHintFrame.size(), stream);
}

void StreamDiagnostics::Flush() {
  std::fflush(stdout);
  std::fflush(stderr);
}

Diagnostics& ConsoleDiagnostics() {
  // Constructed on the first call, and once only even if threads race to it.
  static StreamDiagnostics console;
  return console;
}

void CollectingDiagnostics::Line(DiagnosticKind kind, std::string_view text) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Copies the text, since the view may outlive the caller's buffer.
  lines_.push_back({kind, std::string(text)});
}

std::vector<DiagnosticLine> CollectingDiagnostics::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // The copy is made before the lock is released, so later Line calls cannot disturb the caller's
  // vector.
  return lines_;
}

std::vector<std::string> CollectingDiagnostics::TextsOf(DiagnosticKind kind) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> texts;
  for (const DiagnosticLine& line : lines_) {
    if (line.kind == kind) texts.push_back(line.text);
  }
  return texts;
}

std::string CollectingDiagnostics::ConsoleText() const {
  // The mutex is not recursive: calling Lines() or TextsOf() from here would deadlock.
  std::lock_guard<std::mutex> lock(mutex_);
  std::string text;
  for (const DiagnosticLine& line : lines_) text += ConsoleForm(line.kind, line.text);
  return text;
}

}  // namespace rurirud
