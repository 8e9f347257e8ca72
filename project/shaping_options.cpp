// The shaping switches of the document set.
#include "project/shaping_options.h"

namespace rurirud::project {

namespace {

// Turns the document-shaping switches of a command line into AppSettings. One table pairs each
// switch with the member it sets: ShapingOptions derives the parser's option list from it and
// ShapingSettings applies it, so a new row is both accepted and acted on. The usage text is
// separate and needs its own line for each switch.
struct ShapingSwitch {
  const char* name;
  bool AppSettings::*setting;
};
const ShapingSwitch kShapingSwitches[] = {
    {"--DO-254", &AppSettings::do254_mode},
    {"--combine-srd-sdd", &AppSettings::combine_srd_sdd},
    {"--no-trace", &AppSettings::no_trace},
    {"--no-forward-trace", &AppSettings::no_forward_trace},
    {"--no-label-trace", &AppSettings::no_label_trace},
    {"--no-productname", &AppSettings::no_product_name},
};

}  // namespace

const char kShapingOptionsUsage[] =
    "  --DO-254            the DO-254 document set (PHAC, HDP, ...); by default the set\n"
    "                      of the dataset's own standard (refused for a DO-178B or\n"
    "                      DO-178C dataset)\n"
    "  --combine-srd-sdd   merge the SRD and the SDD into one document\n"
    "  --no-trace          no traceability notes\n"
    "  --no-forward-trace  no forward trace references\n"
    "  --no-label-trace    no up and down trace of the labels in the notes\n"
    "  --no-productname    the product name without its productname tags\n";

const std::vector<KnownOption>& ShapingOptions() {
  // Built on the first call and kept, so the returned reference stays good for later callers.
  static const std::vector<KnownOption> options = [] {
    std::vector<KnownOption> list;
    for (const ShapingSwitch& item : kShapingSwitches) list.push_back({item.name});
    return list;
  }();
  return options;
}

AppSettings ShapingSettings(const ParsedArguments& parsed) {
  AppSettings settings;
  for (const ShapingSwitch& item : kShapingSwitches) {
    if (parsed.Has(item.name)) settings.*item.setting = true;
  }
  // Read after the loop, once the switch has had its chance to set do254_mode.
  if (settings.do254_mode) settings.template_file_name = ".template254.xml";
  return settings;
}

}  // namespace rurirud::project
