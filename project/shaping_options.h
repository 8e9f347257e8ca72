// The switches that shape the document set, spelled as Rurirud spells them.
#pragma once

#include <vector>

#include "interfaces/settings.h"
#include "project/command_line.h"

namespace rurirud::project {

// "--DO-254", "--combine-srd-sdd", "--no-trace", "--no-forward-trace",
// "--no-label-trace", "--no-productname".
const std::vector<KnownOption>& ShapingOptions();

// The usage lines that describe them.
extern const char kShapingOptionsUsage[];

// Settings with the given switches on (the DO-254 switch also picks the DO-254 template name).
AppSettings ShapingSettings(const ParsedArguments& parsed);

}  // namespace rurirud::project
