// The documents an earlier build left in a documents folder that this build does not write.
#pragma once

#include <string>
#include <vector>

#include "interfaces/settings.h"

namespace rurirud {

// The names of the files in `directory` (ending in "/") that a build with
// `settings` does not write but a build of another set, of the other format
// or with other shaping switches wrote: named as a document of either set
// (the merged requirements and design document too) with ".sgml" or ".xml",
// a regular file, and beginning as generation begins every document. SGML
// before XML, each in the order of the document table, DO-178B's set first.
std::vector<std::string> StaleDocuments(const std::string& directory, const AppSettings& settings);

struct StaleRemoval {
  std::vector<std::string> removed;  // the names removed
  std::vector<std::string> failed;   // "NAME: CAUSE" for each that could not be removed
};

// Removes the StaleDocuments of `directory`.
StaleRemoval RemoveStaleDocuments(const std::string& directory, const AppSettings& settings);

// "Removed 14 documents of another build from DIR: PSAC.sgml, ..., SAS.sgml"
// for `removal` in `directory` (ending in "/"); "" when none was removed.
std::string StaleRemovalLine(const std::string& directory, const StaleRemoval& removal);

}  // namespace rurirud
