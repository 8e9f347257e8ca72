// Loading one side of a comparison and laying it out flat.
#include "baseline/baseline.h"

#include <sys/stat.h>

#include <new>

#include "dataset/dataset_reader.h"
#include "dataset/load_outcome.h"
#include "docgen/section_numbering.h"

namespace rurirud {

const char kSnapshotName[] = "Sections.xml";

namespace {

bool IsDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (!folder.empty() && folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// From the index that numbering gives on its one walk: each entry knows
// where its subtree ends, so the parents come from a stack of open entries.
void LayOutFlat(Baseline& baseline, const std::vector<SectionIndexEntry>& index) {
  baseline.items.reserve(index.size() + 1);
  baseline.parent.reserve(index.size() + 1);
  baseline.items.push_back(&baseline.root.item);
  baseline.parent.push_back(-1);
  std::vector<uint32_t> open;
  for (uint32_t i = 0; i < index.size(); ++i) {
    while (!open.empty() && index[open.back()].end <= i) open.pop_back();
    baseline.items.push_back(index[i].item);
    baseline.parent.push_back(open.empty() ? 0 : static_cast<int>(open.back()) + 1);
    open.push_back(i);
  }
  const size_t count = baseline.items.size();
  baseline.child_begin.assign(count + 1, 0);
  for (size_t i = 1; i < count; ++i) ++baseline.child_begin[baseline.parent[i] + 1];
  for (size_t i = 1; i <= count; ++i) baseline.child_begin[i] += baseline.child_begin[i - 1];
  baseline.children.resize(count - 1);
  std::vector<int> fill(baseline.child_begin.begin(), baseline.child_begin.end() - 1);
  for (size_t i = 1; i < count; ++i) baseline.children[fill[baseline.parent[i]]++] = static_cast<int>(i);
}

}  // namespace

std::string BaselineFile(const std::string& given) {
  return IsDirectory(given) ? InFolder(given, kSnapshotName) : given;
}

std::pair<std::string, std::string> FolderSnapshots(const std::string& folder) {
  const std::string latest = InFolder(folder, kSnapshotName);
  return {latest + ".bak", latest};
}

void PrepareBaseline(Baseline& baseline, FrameworkTemplates* templates) {
  // The tree holds the file's markings: it was read as DO-178B reads it.
  baseline.standard = DetectStandard(baseline.root.item, CountMarkings(baseline.root.item), templates).standard;
  // DO-254 mode keeps no objective values below the root; compare what
  // that mode would see.
  if (baseline.standard != nullptr && baseline.standard->do254_mode) {
    PropagateApplicability(baseline.root.item, true);
  }
  std::vector<SectionIndexEntry> index;
  NumberSections(baseline.root.item, &index);
  baseline.items.clear();
  baseline.parent.clear();
  LayOutFlat(baseline, index);
}

LoadOutcome LoadBaseline(const std::string& given, const std::string& file, FrameworkTemplates* templates) {
  LoadOutcome outcome;
  try {
    auto baseline = std::make_unique<Baseline>();
    baseline->given = given;
    baseline->file = file;
    // Standard output carries the report: the load keeps the reader's lines.
    const LoadResult loaded = LoadDatasetFile(file, baseline->root.item, false);
    outcome.warnings = WarningMessages(loaded);
    if (!loaded.ok()) {
      outcome.error = loaded.message;
      return outcome;
    }
    PrepareBaseline(*baseline, templates);
    outcome.baseline = std::move(baseline);
  } catch (const std::bad_alloc&) {
    outcome.baseline.reset();
    outcome.error = file + ": cannot be loaded: out of memory";
  }
  return outcome;
}

}  // namespace rurirud
