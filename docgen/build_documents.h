// Entry point of document generation.
#pragma once

#include <string>

#include "dataset/data_item.h"
#include "docgen/generation_report.h"
#include "interfaces/diagnostics.h"
#include "interfaces/dialogs.h"
#include "interfaces/settings.h"

namespace rurirud {

// Builds the document set of `dataset` (its path must end in ".xml").
// 0 when every document was written, 1 otherwise. With `batch` set it asks
// nothing and prints its messages; otherwise it shows them through `dialogs`.
// `snapshot_failed`, when given, says whether Sections.xml could not be
// written (the documents are written all the same, and it is warned of).
// The build's lines (and in batch mode its messages) go to standard output,
// the warnings about Sections.xml and Sections.log to standard error.
// `report`, when given, is filled as WriteDocumentSet says.
int BuildDocuments(bool batch, ProjectDataset& dataset, const AppSettings& settings, Dialogs& dialogs,
                   bool* snapshot_failed = nullptr, GenerationReport* report = nullptr);
// The same build, giving those lines and messages to `diagnostics` instead.
int BuildDocuments(bool batch, ProjectDataset& dataset, const AppSettings& settings, Dialogs& dialogs,
                   Diagnostics& diagnostics, bool* snapshot_failed = nullptr, GenerationReport* report = nullptr);

// The completion message for `directory` (ending in "/"): a path of up to
// 29 characters is moved towards the middle of a 40-column line.
std::string CompletionMessage(const std::string& directory, const AppSettings& settings);

// Writes every document of the mode into `output_directory` (ending in "/").
// Graphics are looked for in `dataset_directory` (ending in "/"; empty for
// none) before the working directory.
// 0, or the failing document's index * 256 + 2 (cannot open) or + 3 (write failed).
// `snapshot_failed`, when given, says whether Sections.xml was not written.
// Its lines go to the standard streams, or to `diagnostics` in the second form.
// With `report` given, every section of an item gets an id and a label, the
// references of traceability notes are links, and `report` lists per
// document the sections written; without, the documents carry none of them.
int WriteDocumentSet(DataItem& root, const std::string& output_directory, const AppSettings& settings,
                     const std::string& dataset_directory = "", bool* snapshot_failed = nullptr,
                     GenerationReport* report = nullptr);
int WriteDocumentSet(DataItem& root, const std::string& output_directory, const AppSettings& settings,
                     Diagnostics& diagnostics, const std::string& dataset_directory = "",
                     bool* snapshot_failed = nullptr, GenerationReport* report = nullptr);

// The folder of the dataset at `path`, ending in "/", for looking up its
// graphics; empty when the path names no folder (the working directory).
std::string DatasetDirectoryOf(const std::string& path);

}  // namespace rurirud
