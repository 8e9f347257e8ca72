// Running generation into a scratch folder and describing what it wrote.
#include "publish/docbook_set.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "base/stdout_redirect.h"
#include "base/utf8.h"
#include "dataset/dataset_reader.h"
#include "dataset/load_outcome.h"
#include "docgen/build_documents.h"
#include "docgen/front_matter.h"
#include "startup/startup_batch.h"

namespace rurirud::publish {

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string LastLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line, last;
  while (std::getline(in, line)) {
    if (!line.empty()) last = line;
  }
  return last;
}

}  // namespace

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
  const std::string log_path = folder + "/generation.log";
  StdoutRedirect to_log(log_path);  // generation prints its diagnostic lines
  const LoadResult loaded = LoadDatasetFile(dataset_path, dataset.root.item, settings.do254_mode);
  set.load_warnings = WarningMessages(loaded);
  if (!loaded.ok()) {
    error = loaded.message;
    return false;
  }
  // Generation names its folder after the dataset path; here that path lies in the scratch folder.
  dataset.path = folder + "/" + BaseName(dataset_path);
  BatchDialogs dialogs;
  const int result = BuildDocuments(true, dataset, settings, dialogs);
  const std::string documents_folder = dataset.path.substr(0, dataset.path.size() - 4) + ".documents/";
  dataset.path = dataset_path;
  std::fflush(stdout);
  if (result != 0) {
    const std::string last = LastLineOf(log_path);
    error = "generating the DocBook documents failed: " +
            (last.empty() ? "code " + std::to_string(result) + " (the generation log is empty)" : last);
    return false;
  }
  // A build reports a snapshot it could not write only in its log; the site is not complete without it.
  for (const char* record : {"Sections.xml", "Sections.log"}) {
    if (::access((documents_folder + record).c_str(), R_OK) != 0) {
      error = "generating the DocBook documents failed: " + documents_folder + record +
              " was not written: " + LastLineOf(log_path);
      return false;
    }
  }
  set.directory = documents_folder;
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
    if (set.documents.empty()) {
      set.product = Latin1BytesToUtf8(values.product);
      set.company = Latin1BytesToUtf8(values.company);
    }
    set.documents.push_back(std::move(document));
  }
  return true;
}

}  // namespace rurirud::publish
