// Running generation into a scratch folder and describing what it wrote.
#include "publish/docbook_set.h"

#include <unistd.h>

#include <fstream>

#include "base/utf8.h"
#include "dataset/dataset_reader.h"
#include "dataset/load_outcome.h"
#include "docgen/build_documents.h"
#include "docgen/dataset_folder_name.h"
#include "docgen/front_matter.h"
#include "interfaces/diagnostics.h"
#include "publish/document_number.h"
#include "startup/startup_batch.h"

namespace rurirud::publish {

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The texts of the entries of `kind`, each on one line and without the
// "Warning: " that the console shows before a warning.
std::vector<std::string> PlainTexts(const CollectingDiagnostics& lines, DiagnosticKind kind) {
  std::vector<std::string> texts = lines.TextsOf(kind);
  for (std::string& text : texts) {
    if (text.compare(0, 9, "Warning: ") == 0) text.erase(0, 9);
    for (char& c : text) c = c == '\n' ? ' ' : c;
  }
  return texts;
}

std::string Joined(const std::vector<std::string>& texts) {
  std::string joined;
  for (const std::string& text : texts) joined += (joined.empty() ? "" : "; ") + text;
  return joined;
}

// Loads and builds as GenerateDocbookSet does, giving every line of the
// reader and of generation to `lines`.
bool Generate(const std::string& dataset_path, const AppSettings& settings, const std::string& folder,
              ProjectDataset& dataset, DocbookSet& set, CollectingDiagnostics& lines, std::string& error) {
  const LoadResult loaded = LoadDatasetFile(dataset_path, dataset.root.item, settings.do254_mode);
  for (const DiagnosticLine& line : loaded.reader_lines) lines.Line(line.kind, line.text);
  set.load_warnings = WarningMessages(loaded);
  set.markings = loaded.markings;
  if (!loaded.ok()) {
    error = loaded.message;
    return false;
  }
  // Generation names its folder after the dataset path; here that path lies in the scratch folder.
  dataset.path = folder + "/" + BaseName(dataset_path);
  BatchDialogs dialogs;
  const int result = BuildDocuments(true, dataset, settings, dialogs, lines, nullptr, &set.report);
  const std::string documents_folder = FolderBesideDataset(dataset.path, kDocumentsFolderEnding, nullptr) + "/";
  dataset.path = dataset_path;
  if (result != 0) {
    const std::string failure = Joined(PlainTexts(lines, DiagnosticKind::kFailure));
    error = "generating the DocBook documents failed: " +
            (failure.empty() ? "code " + std::to_string(result) + " (generation gave no message)" : failure);
    return false;
  }
  // A build goes on without its snapshot, with a warning; the site is not complete without it.
  for (const char* record : {"Sections.xml", "Sections.log"}) {
    if (::access((documents_folder + record).c_str(), R_OK) != 0) {
      const std::string why = Joined(PlainTexts(lines, DiagnosticKind::kFileWarning));
      error = "generating the DocBook documents failed: " +
              (why.empty() ? documents_folder + record + " was not written" : why);
      return false;
    }
  }
  set.directory = documents_folder;
  set.generation_warnings = PlainTexts(lines, DiagnosticKind::kWarning);
  return true;
}

}  // namespace

// Works on a copy, so the caller's settings stay as they were. The undated folder name is what
// lets GenerateDocbookSet work out where the documents are.
AppSettings GenerationSettings(const AppSettings& shaping) {
  AppSettings settings = shaping;
  settings.docbook_xml = true;
  settings.xml_public_version = "4.5";
  settings.xml_system_version = "4.5";
  settings.undated_output_directory = true;
  settings.batch = true;
  return settings;
}

bool GenerateDocbookSet(const std::string& dataset_path, const AppSettings& settings, const std::string& folder,
                        ProjectDataset& dataset, DocbookSet& set, std::string& error) {
  CollectingDiagnostics lines;
  const bool generated = Generate(dataset_path, settings, folder, dataset, set, lines, error);
  // The lines as the batch build prints them, for whoever looks into the sources.
  std::ofstream(folder + "/generation.log", std::ios::binary | std::ios::trunc) << lines.ConsoleText();
  if (!generated) return false;
  const std::string& documents_folder = set.directory;
  set.documents.clear();
  for (int index = 0; index < kDocumentCount; ++index) {
    GeneratedDocument document;
    document.index = index;
    document.names = DocumentNamesFor(index, settings);
    if (!document.names.written) continue;
    document.source_path = documents_folder + document.names.file_code + "." + DocumentExtension(settings);
    const FrontMatterValues values = CollectFrontMatter(dataset.root.item, document.names.identifier_key);
    document.identifier = Latin1BytesToUtf8(values.identifier);
    document.issue = Latin1BytesToUtf8(values.version);
    document.date = Latin1BytesToUtf8(values.date);
    const DocumentRelease release = SplitRelease(document.issue, document.identifier);
    document.number = release.number;
    document.revision = release.revision;
    if (set.documents.empty()) {
      set.product = Latin1BytesToUtf8(values.product);
      set.company = Latin1BytesToUtf8(values.company);
    }
    set.documents.push_back(std::move(document));
  }
  return true;
}

}  // namespace rurirud::publish
