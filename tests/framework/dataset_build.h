// Helpers for the template and example tests: loading datasets, finding
// items by their titles, and building a dataset's documents with the real
// program in batch mode.
#pragma once

#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "tests/support/test_files.h"
#include "tests/support/written_bytes.h"

namespace rurirud::testing {

// The item reached from `root` by following child titles, or nullptr.
const DataItem* FindByTitles(const DataItem& root, const std::vector<std::string>& titles);
DataItem* FindByTitles(DataItem& root, const std::vector<std::string>& titles);

// Every item below `root`, in pre-order.
std::vector<const DataItem*> ItemsBelow(const DataItem& root);

bool IsLeaf(const DataItem& item);
bool UnderFrontMatter(const DataItem& item);

// How many sections document `index` gets: items carrying its flag that are
// neither figures nor front matter.
int SectionCount(const DataItem& root, int index);

// Number of non-overlapping occurrences of `needle` in `text`.
int CountOf(const std::string& text, const std::string& needle);

struct BatchBuild {
  RunResult run;
  std::string output_directory;  // "<dir>/<name>.documents"
  std::string extension;         // "sgml" or "xml"
};

// Runs `Rurirud -l=0 --batch [--DO-254] [format] -o NAME.xml` in `directory`,
// where NAME.xml already lies. `format` is "" for SGML or an XML switch.
BatchBuild BuildInBatch(const std::string& directory, const std::string& dataset_name, bool do254,
                        const std::string& format, const std::vector<std::string>& extra = {});

// File codes of the fourteen documents of a mode.
const std::vector<std::string>& DocumentCodes(bool do254);

// The DocBook XML switches, with "" standing for SGML first.
const std::vector<std::string>& OutputFormats();

}  // namespace rurirud::testing
