#include "docgen/build_documents.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "base/format.h"
#include "docgen/dataset_folder_name.h"
#include "docgen/document_set.h"
#include "docgen/front_matter.h"
#include "docgen/generation_context.h"
#include "docgen/label_trace.h"
#include "docgen/output_file.h"
#include "docgen/section_ids.h"
#include "docgen/section_log.h"
#include "docgen/sections.h"
#include "docgen/stale_documents.h"
#include "trace/trace_graph.h"

namespace rurirud {

namespace {

constexpr int kCannotOpen = 2;
constexpr int kWriteFailed = 3;
// No document before this one has traceability notes.
constexpr int kFirstNoteDocument = kRequirements;

// The texts of the build, as the user sees them.
constexpr char kNotXmlMessage[] = "Your dataset filename does not end in \".xml\".";
constexpr char kCannotCreateFormat[] = "Cannot create the ouput directory\n\"%s\"";
constexpr char kNotAvailableFormat[] = "The name we want to use for the output directory\nis not available:\n%s";
constexpr char kReuseQuestionFormat[] =
    "The output directory already exists:\n%s\nIs it okay to overwrite the existing contents?";
constexpr char kAbortedMessage[] = "Aborted by user.";
constexpr char kOutOfMemoryMessage[] = "Could not create documents: out of memory.";
constexpr char kCouldNotCreateFormat[] = "Could not create documents.\nError code #%d on document #%d";
constexpr char kDo178bDoneFormat[] =
    "The DO-178B documents have been created, in\n%*s%s.\nThey are DocBook files with names like PSAC.%s,\n"
    "SDP.%s, SVP.%s, SCMP.%s, and so on.";
// A DO-178C framework builds the same set under the name of its standard.
constexpr char kDo178cDoneFormat[] =
    "The DO-178C documents have been created, in\n%*s%s.\nThey are DocBook files with names like PSAC.%s,\n"
    "SDP.%s, SVP.%s, SCMP.%s, and so on.";
constexpr char kDo254DoneFormat[] =
    "The DO-254 documents have been created, in\n%*s%s.\nThey are DocBook files with names like PHAC.%s,\n"
    "HDP.%s, HVVP.%s, HCMP.%s, and so on.";
constexpr char kIdentifierLineFormat[] = "XxxxIdentifier \"%s\"";

// The output directory beside the dataset file, without its trailing "/";
// empty when the dataset name does not end in ".xml".
std::string OutputDirectoryFor(const std::string& dataset_path, bool undated) {
  const std::tm today = LocalDateNow();
  return FolderBesideDataset(dataset_path, kDocumentsFolderEnding, undated ? nullptr : &today);
}

// Runs `work` in a thread of its own beside the documents, or at once when
// no thread can be started; joined on every way out, also when a document
// throws.
class BesideTheDocuments {
 public:
  template <typename Work>
  explicit BesideTheDocuments(const Work& work) {
    try {
      thread_ = std::thread(work);
    } catch (const std::system_error&) {
      work();
    }
  }
  ~BesideTheDocuments() { Join(); }
  BesideTheDocuments(const BesideTheDocuments&) = delete;
  BesideTheDocuments& operator=(const BesideTheDocuments&) = delete;
  void Join() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};

// The warnings of the snapshot and the log, given once both are done (also
// when a document throws), the snapshot's first. They are made on their own
// threads, but given on the build's.
struct RecordWarnings {
  RecordWarnings(const std::string& directory, Diagnostics& to) : output_directory(directory), diagnostics(to) {}
  RecordWarnings(const RecordWarnings&) = delete;
  RecordWarnings& operator=(const RecordWarnings&) = delete;

  const std::string& output_directory;
  Diagnostics& diagnostics;
  std::string snapshot;  // a warning line with its line break, or empty
  std::string log;
  std::atomic<bool> out_of_memory{false};

  ~RecordWarnings() {
    try {
      Give(snapshot);
      Give(log);
      if (out_of_memory) {
        // Like any other failure of these two files: the build goes on, with a warning.
        diagnostics.Line(
            DiagnosticKind::kFileWarning,
            "Warning: " + output_directory + "Sections.xml and Sections.log were not written: out of memory");
      }
    } catch (const std::bad_alloc&) {
      // A sink that cannot keep a warning loses it; the build's result says what failed.
    }
    diagnostics.Flush();
  }

  void Give(const std::string& warning) {
    if (warning.empty()) return;
    const size_t end = warning.back() == '\n' ? warning.size() - 1 : warning.size();
    diagnostics.Line(DiagnosticKind::kFileWarning, std::string_view(warning).substr(0, end));
  }
};

int Fail(bool batch, Dialogs& dialogs, Diagnostics& diagnostics, const std::string& message) {
  if (batch) {
    diagnostics.Line(DiagnosticKind::kFailure, message);
    diagnostics.Flush();
  } else {
    dialogs.Message(message, "Error", MessageStyle{Icon::Error, Buttons::Ok});
  }
  return 1;
}

// Writes one document; 0 or the error code.
int WriteDocument(int index, DataItem& root, const std::vector<SectionIndexEntry>& sections,
                  const GenerationContext& context, GenerationReport* report) {
  const AppSettings& settings = context.settings;
  const DocumentNames names = DocumentNamesFor(index, settings);
  if (!names.written) return 0;
  context.diagnostics.Line(DiagnosticKind::kProgress,
                           Format(kIdentifierLineFormat, (names.identifier_key + "_Identifier").c_str()));
  const std::string path = context.output_directory + names.file_code + "." + DocumentExtension(settings);
  OutputFile out;
  if (!out.Open(path)) return kCannotOpen;
  if (!WriteFrontMatter(out, root, names.title, names.code, names.identifier_key, context)) return kWriteFailed;
  if (!out.Write("\n")) return kWriteFailed;
  WrittenDocument* written = nullptr;
  if (report != nullptr) {
    report->documents.push_back(WrittenDocument{index, names.file_code, !context.format.xml, {}, 0, {}});
    written = &report->documents.back();
  }
  const unsigned long long body_start = out.written();
  WriteSections(out, 1, index, sections, context, written);
  // DocBook allows no article without a section or paragraph.
  if (out.written() == body_start) out.Write("  <para>(TBD)</para>\n");
  if (!out.Write("\n</article>\n")) return kWriteFailed;
  // A write lost on the way to the disk is a failed write as well.
  if (!out.Close()) return kWriteFailed;
  return 0;
}

// A reused folder keeps only the documents of this build: those an earlier
// build of another set, format or shape left there go, and are named.
void RemoveOtherBuildsDocuments(const std::string& directory, const AppSettings& settings, Diagnostics& diagnostics) {
  const StaleRemoval removal = RemoveStaleDocuments(directory, settings);
  const std::string line = StaleRemovalLine(directory, removal);
  if (!line.empty()) diagnostics.Line(DiagnosticKind::kProgress, line);
  for (const std::string& failure : removal.failed) {
    diagnostics.Line(DiagnosticKind::kFileWarning,
                     "Warning: a document of another build stays: cannot remove " + directory + failure);
  }
}

}  // namespace

// `directory` ends in "/"; a path of up to 29 characters is moved towards
// the middle of a 40-column line.
std::string CompletionMessage(const std::string& directory, const AppSettings& settings) {
  const char* ext = DocumentExtension(settings);
  const int length = static_cast<int>(directory.size());
  const int padding = length > 29 ? 0 : (40 - length) / 2;
  std::vector<char> buffer(directory.size() + 512);
  const char* format = settings.do254_mode         ? kDo254DoneFormat
                       : settings.do178c_framework ? kDo178cDoneFormat
                                                   : kDo178bDoneFormat;
  std::snprintf(buffer.data(), buffer.size(), format, padding, "", directory.c_str(), ext, ext, ext, ext);
  return buffer.data();
}

std::string DatasetDirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int WriteDocumentSet(DataItem& root, const std::string& output_directory, const AppSettings& settings,
                     const std::string& dataset_directory, bool* snapshot_failed, GenerationReport* report) {
  return WriteDocumentSet(root, output_directory, settings, ConsoleDiagnostics(), dataset_directory, snapshot_failed,
                          report);
}

int WriteDocumentSet(DataItem& root, const std::string& output_directory, const AppSettings& settings,
                     Diagnostics& diagnostics, const std::string& dataset_directory, bool* snapshot_failed,
                     GenerationReport* report) {
  GenerationContext context{
      settings, OutputFormatFor(settings), output_directory, dataset_directory, {}, {}, {}, {}, {}, diagnostics};
  std::optional<SectionAddressing> addressing;
  if (report != nullptr) {
    report->documents.clear();
    addressing.emplace(settings, !context.format.xml);
    context.addressing = &*addressing;
  }
  // The snapshot and the log give no line until the end and only read the
  // tree, so they are written beside the documents instead of before them.
  // The snapshot reads no section number: it starts before the numbering.
  RecordWarnings warnings(output_directory, diagnostics);
  BesideTheDocuments snapshot([&] {
    try {
      warnings.snapshot = WriteSnapshot(root, output_directory);
    } catch (...) {
      warnings.out_of_memory = true;
    }
  });
  // The trace graph reads only types, titles and texts, which the
  // numbering leaves alone: it is made beside it.
  const bool label_trace_on = !settings.no_trace && !settings.no_label_trace;
  std::optional<TraceGraph> graph;
  std::exception_ptr graph_failure;
  std::optional<BesideTheDocuments> graphing;
  if (label_trace_on) {
    graphing.emplace([&] {
      try {
        graph.emplace(root);
      } catch (...) {
        graph_failure = std::current_exception();
      }
    });
  }
  std::vector<SectionIndexEntry> sections;
  NumberSections(root, &sections);
  BesideTheDocuments log([&] {
    try {
      warnings.log = WriteLog(root, output_directory);
    } catch (...) {
      warnings.out_of_memory = true;
    }
  });
  // The label trace names sections by their numbers, and only documents
  // with traceability notes need it: it is made from the graph while the
  // documents before them are written.
  std::optional<LabelTrace> label_trace;
  std::exception_ptr trace_failure;
  std::optional<BesideTheDocuments> tracing;
  if (label_trace_on) {
    tracing.emplace([&] {
      try {
        label_trace.emplace(sections, settings);
        graphing->Join();
        // Lines without links, as a build without report writes them, are the same in every document.
        if (!graph_failure) label_trace->Link(*graph, report == nullptr);
      } catch (...) {
        trace_failure = std::current_exception();
      }
    });
  }
  int result = 0;
  for (int index = 0; index < kDocumentCount && result == 0; ++index) {
    if (index == kFirstNoteDocument && label_trace_on) {
      tracing->Join();
      graphing->Join();
      if (graph_failure) std::rethrow_exception(graph_failure);
      if (trace_failure) std::rethrow_exception(trace_failure);
      if (label_trace->active()) context.label_trace = &*label_trace;
    }
    int code = WriteDocument(index, root, sections, context, report);
    if (code != 0) result = index * 256 + code;
  }
  // Let go of the trace beside the snapshot and the log, which may still be written.
  context.label_trace = nullptr;
  if (tracing) tracing->Join();
  BesideTheDocuments letting_go([&] {
    label_trace.reset();
    graph.reset();
  });
  log.Join();
  snapshot.Join();
  if (snapshot_failed != nullptr) *snapshot_failed = !warnings.snapshot.empty() || warnings.out_of_memory;
  diagnostics.Flush();
  return result;
}

int BuildDocuments(bool batch, ProjectDataset& dataset, const AppSettings& settings, Dialogs& dialogs,
                   bool* snapshot_failed, GenerationReport* report) {
  return BuildDocuments(batch, dataset, settings, dialogs, ConsoleDiagnostics(), snapshot_failed, report);
}

int BuildDocuments(bool batch, ProjectDataset& dataset, const AppSettings& settings, Dialogs& dialogs,
                   Diagnostics& diagnostics, bool* snapshot_failed, GenerationReport* report) {
  const std::string directory = OutputDirectoryFor(dataset.path, settings.undated_output_directory);
  if (directory.empty()) return Fail(batch, dialogs, diagnostics, kNotXmlMessage);
  struct stat info;
  const bool reused = ::stat(directory.c_str(), &info) == 0;
  if (!reused) {
    if (::mkdir(directory.c_str(), 0777) != 0) {
      return Fail(batch, dialogs, diagnostics, Format(kCannotCreateFormat, directory.c_str()));
    }
  } else if (!S_ISDIR(info.st_mode)) {
    return Fail(batch, dialogs, diagnostics, Format(kNotAvailableFormat, directory.c_str()));
  } else if (!batch) {
    Answer answer = dialogs.Message(Format(kReuseQuestionFormat, directory.c_str()), "Advisory",
                                    MessageStyle{Icon::Warning, Buttons::YesNo});
    if (answer != Answer::Yes) return Fail(batch, dialogs, diagnostics, kAbortedMessage);
  }
  const std::string with_slash = directory + "/";
  int result = 0;
  try {
    result = WriteDocumentSet(dataset.root.item, with_slash, settings, diagnostics, DatasetDirectoryOf(dataset.path),
                              snapshot_failed, report);
  } catch (const std::bad_alloc&) {
    return Fail(batch, dialogs, diagnostics, kOutOfMemoryMessage);
  }
  if (result != 0) {
    char message[128];
    std::snprintf(message, sizeof message, kCouldNotCreateFormat, result & 0xFF, (result >> 8) & 0xFF);
    return Fail(batch, dialogs, diagnostics, message);
  }
  if (reused) {
    try {
      RemoveOtherBuildsDocuments(with_slash, settings, diagnostics);
    } catch (const std::bad_alloc&) {
      // The documents are written; without memory the folder keeps what it held besides.
    }
  }
  const std::string message = CompletionMessage(with_slash, settings);
  if (batch) {
    diagnostics.Line(DiagnosticKind::kCompletion, message);
    diagnostics.Flush();
  } else {
    dialogs.Message(message, "Status", MessageStyle{Icon::Information, Buttons::Ok});
  }
  return 0;
}

}  // namespace rurirud
