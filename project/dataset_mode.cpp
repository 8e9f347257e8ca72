// A subcommand's mode taken from the dataset's standard, and the refusal of a --DO-254 it contradicts.
#include "project/dataset_mode.h"

#include "dataset/load_outcome.h"
#include "project/command_line.h"
#include "project/dataset_load.h"

namespace rurirud::project {

int ChooseDatasetMode(const Subcommand& self, const ModeWords& words, const std::string& path, const DataItem& root,
                      const ApplicabilityMarkings& markings, bool given_do254, bool& do254_mode,
                      StandardDetection* detection) {
  // The dataset's own signals tell the mode; the templates (framework files
  // read, every item matched against them) are asked only where the signals
  // leave it untold, or the standard itself is wanted: by the caller, or to
  // name it in a refusal.
  StandardDetection found = DetectStandard(root, markings, nullptr);
  const bool refusing = given_do254 && ModeToldByDataset(found) && !found.standard->do254_mode;
  if (found.basis != StandardBasis::Signals && (found.standard == nullptr || detection != nullptr || refusing)) {
    FrameworkTemplates templates(ProgramDirectory());
    found = DetectStandard(root, markings, &templates);
  }
  if (detection != nullptr) *detection = found;
  do254_mode = given_do254;
  if (!given_do254) {
    // Nothing told DO-178B from DO-178C: the mode is known all the same.
    if (found.standard != nullptr) do254_mode = found.standard->do254_mode;
    return kSuccess;
  }
  // A template's guess does not overrule the option; what the file holds does.
  if (!ModeToldByDataset(found) || found.standard->do254_mode) return kSuccess;
  const std::string verb = words.verb;
  const std::string standard = found.standard->name;
  return Failure(self, "\"" + path + "\" was made for " + standard + " (" + WhatToldStandard(found) +
                           " say so), but --DO-254 would " + verb + " it as DO-254; leave --DO-254 out to " + verb +
                           " it as " + standard + ". " + words.nothing);
}

int LoadInDatasetMode(const Subcommand& self, const ModeWords& words, const std::string& path, DataItem& root,
                      bool given_do254, bool& do254_mode) {
  LoadResult loaded = LoadDatasetFile(path, root, given_do254);
  if (!loaded.ok()) {
    PrintWarnings(self, WarningMessages(loaded));
    return Failure(self, loaded.message);
  }
  if (const int refused = ChooseDatasetMode(self, words, path, root, loaded.markings, given_do254, do254_mode)) {
    return refused;
  }
  // The mode shapes the load (which values it clears and raises): read in the dataset's own.
  if (do254_mode != given_do254) {
    loaded = LoadDatasetFile(path, root, do254_mode);
  }
  PrintWarnings(self, WarningMessages(loaded));
  return loaded.ok() ? kSuccess : Failure(self, loaded.message);
}

}  // namespace rurirud::project
