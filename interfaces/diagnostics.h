// The seam through which the dataset reader and document generation give
// their lines (the text buffer's growth, identifier lines, graphics copied,
// warnings, the build's closing message): the window program and batch mode
// print them where they always went, a console command collects them.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rurirud {

enum class DiagnosticKind {
  kProgress,     // what the work does: the text buffer's growth and its note, identifier lines
  kGraphic,      // a graphic copied into the output, refused, or found nowhere
  kWarning,      // something in the dataset's texts that the output works around
  kMarkupHint,   // a hint about a DocBook block's markup, shown between dashed lines on the console
  kFileWarning,  // a record file of the build (Sections.xml, Sections.log) that was not written, or a
                 // document of another build that could not be removed from the folder
  kFailure,      // why the work stopped: the reader's "Out of memory.", the build's error message
  kCompletion,   // the build's completion message
};

struct DiagnosticLine {
  DiagnosticKind kind;
  std::string text;  // without its final line break; may hold line breaks of its own
};

class Diagnostics {
 public:
  virtual ~Diagnostics() = default;
  // One entry; `text` is its line, or lines, without the final line break.
  virtual void Line(DiagnosticKind kind, std::string_view text) = 0;
  // What was given so far is out of the process now, before the caller's
  // own status line on another stream.
  virtual void Flush() {}
};

// The console: each entry with its line break on standard output, a file
// warning on standard error, a markup hint between two dashed lines.
class StreamDiagnostics final : public Diagnostics {
 public:
  void Line(DiagnosticKind kind, std::string_view text) override;
  void Flush() override;
};

// The console sink the programs share; it keeps nothing.
Diagnostics& ConsoleDiagnostics();

// Keeps the entries in memory in the order they came, from any thread.
class CollectingDiagnostics final : public Diagnostics {
 public:
  void Line(DiagnosticKind kind, std::string_view text) override;

  std::vector<DiagnosticLine> Lines() const;
  // The texts of the entries of `kind`, in order.
  std::vector<std::string> TextsOf(DiagnosticKind kind) const;
  // Every entry as the console shows it, standard error's among the others.
  std::string ConsoleText() const;

 private:
  mutable std::mutex mutex_;
  std::vector<DiagnosticLine> lines_;
};

// An entry as the console shows it, its final line break included.
std::string ConsoleForm(DiagnosticKind kind, std::string_view text);

}  // namespace rurirud
