// The mode a subcommand reads a dataset in: the dataset's own standard, unless --DO-254 names one.
#pragma once

#include <string>

#include "dataset/applicability_markings.h"
#include "dataset/data_item.h"
#include "dataset/standards.h"
#include "project/subcommand.h"

namespace rurirud::project {

// How a subcommand names its work in the refusal of a --DO-254 the dataset
// contradicts: "... but --DO-254 would publish it as DO-254; leave --DO-254
// out to publish it as DO-178C. Nothing was published."
struct ModeWords {
  const char* verb;     // "publish"
  const char* nothing;  // "Nothing was published."
};

// The mode for the dataset at `path`, loaded into `root` with `markings` in
// the mode `given_do254` says (whether --DO-254 was given). Without
// --DO-254 the dataset's standard decides (told by its identifiers and
// markings, else by the best matching template of ProgramDirectory()),
// DO-178 when nothing tells it. With --DO-254 the mode is DO-254 unless the
// dataset's identifiers or markings tell DO-178B or DO-178C: then the
// refusal, both standards named, is printed and kFailure given. 0 with
// `do254_mode` set otherwise; `detection`, when given, gets the answer.
int ChooseDatasetMode(const Subcommand& self, const ModeWords& words, const std::string& path, const DataItem& root,
                      const ApplicabilityMarkings& markings, bool given_do254, bool& do254_mode,
                      StandardDetection* detection = nullptr);

// Loads `path` into `root` as LoadForCommand does, in the mode
// ChooseDatasetMode gives (read again when that is not the mode of
// `given_do254`), printing the warnings of the load that is kept. 0 with
// `do254_mode` set, or the kFailure of the printed error.
int LoadInDatasetMode(const Subcommand& self, const ModeWords& words, const std::string& path, DataItem& root,
                      bool given_do254, bool& do254_mode);

}  // namespace rurirud::project
