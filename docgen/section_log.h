// "Sections.xml" (a snapshot of the dataset) and "Sections.log" (section
// numbers and text checksums of every item), written beside the documents.
#pragma once

#include <string>

#include "dataset/data_item.h"
#include "docgen/output_file.h"

namespace rurirud {

// Writes the lines of the children of `parent` at `depth`, each followed by
// the lines of its own children at depth + 1.
void WriteSectionLog(int depth, OutputFile& log, const DataItem& parent);

// Saves the snapshot "Sections.xml" through the safe save, and writes the
// log "Sections.log", into `output_directory` (ending in "/"). The two share
// nothing, so a build writes them at the same time. A failure of either
// leaves the build's result alone: each gives the warning line for standard
// error that names the file and the cause, or "" when the file is written.
std::string WriteSnapshot(const DataItem& root, const std::string& output_directory);
std::string WriteLog(const DataItem& root, const std::string& output_directory);

}  // namespace rurirud
