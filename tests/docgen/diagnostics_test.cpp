// The diagnostics sinks: the console's streams and frames, and collecting
// from several threads at once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "interfaces/diagnostics.h"

namespace rurirud::testing {
namespace {

// Sends one line of each listed kind to the console sink and to a collecting sink, then compares
// the two. On the console only the file warning goes to stderr; even the failure line goes to
// stdout. The markup hint stands between two rows of dashes, and a line break inside a text passes
// through unchanged.
TEST(Diagnostics, ConsolePutsEachKindWhereTheProgramsPrintIt) {
  const std::string frame = "-----------------------------------------------------\n";
  const DiagnosticLine lines[] = {
      {DiagnosticKind::kProgress, "XxxxIdentifier \"PSAC_Identifier\""},
      {DiagnosticKind::kWarning, "Warning: a text: two\nlines"},
      {DiagnosticKind::kGraphic, "pic.jpg -> out/pic.jpg, 4 bytes."},
      {DiagnosticKind::kMarkupHint, "Unterminated SGML/XML comment found."},
      {DiagnosticKind::kFileWarning, "Warning: d/Sections.log was not written: Is a directory"},
      {DiagnosticKind::kFailure, "Out of memory."},
      {DiagnosticKind::kCompletion, "The DO-178B documents have been created"},
  };
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  CollectingDiagnostics collected;
  for (const DiagnosticLine& line : lines) {
    ConsoleDiagnostics().Line(line.kind, line.text);
    collected.Line(line.kind, line.text);
  }
  // The flush comes before the captured text is taken, so that nothing still buffered is missed.
  ConsoleDiagnostics().Flush();
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(out, "XxxxIdentifier \"PSAC_Identifier\"\nWarning: a text: two\nlines\npic.jpg -> out/pic.jpg, 4 bytes.\n" +
                     frame + "Unterminated SGML/XML comment found.\n" + frame +
                     "Out of memory.\nThe DO-178B documents have been created\n");
  EXPECT_EQ(err, "Warning: d/Sections.log was not written: Is a directory\n");
  // Joined over the same lines, ConsoleForm gives one sequence, so the collected text keeps the
  // file warning in its place although the console splits it off to stderr.
  std::string console;
  for (const DiagnosticLine& line : lines) console += ConsoleForm(line.kind, line.text);
  EXPECT_EQ(collected.ConsoleText(), console);
  EXPECT_EQ(collected.TextsOf(DiagnosticKind::kWarning), std::vector<std::string>{"Warning: a text: two\nlines"});
}

TEST(Diagnostics, CollectingKeepsEveryLineOfEveryThreadInItsOrder) {
  constexpr int kThreads = 4;
  constexpr int kLines = 2000;
  CollectingDiagnostics collected;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&collected, t] {
      for (int i = 0; i < kLines; ++i) collected.Line(DiagnosticKind::kProgress, std::to_string(t * kLines + i));
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::vector<DiagnosticLine> lines = collected.Lines();
  ASSERT_EQ(lines.size(), static_cast<size_t>(kThreads * kLines));
  std::vector<int> next(kThreads, 0);
  for (const DiagnosticLine& line : lines) {
    const int value = std::stoi(line.text);
    const int thread = value / kLines;
    // Threads may interleave freely, but each counter must meet its thread's places as 0, 1, 2 and
    // so on, so a lost, doubled or swapped line fails here.
    EXPECT_EQ(value % kLines, next[thread]++);
  }
}

}  // namespace
}  // namespace rurirud::testing
