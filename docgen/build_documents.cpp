#include "docgen/build_documents.h"

#include <cstdio>

namespace rurirud {

int BuildDocuments(bool batch, ProjectDataset& dataset, const AppSettings& settings, Dialogs& dialogs) {
  (void)batch;
  (void)dataset;
  (void)settings;
  (void)dialogs;
  return 1;
}

int WriteDocumentSet(DataItem& root, const std::string& output_directory, const AppSettings& settings) {
  (void)root;
  (void)output_directory;
  (void)settings;
  return 0;
}

}  // namespace rurirud
