// Publishing a test case with the real program.
#include "tests/publish/publish_case.h"

namespace rurirud::testing {

// The log keys are the same in both modes: HRD numbers are looked up under "SRD" and HDRD numbers
// under "DD". Only labels and pages change.
std::vector<LabelTarget> LabelTargetsFor(const PublishCase& c) {
  if (!c.do254) {
    // Two labels share the merged page but not their numbers: "SRD/SDD" takes those logged under
    // DD, "SRD" those under SRD.
    if (c.combined)
      return {{"SRD/SDD", "DD", "SRD-SDD"}, {"SRD", "SRD", "SRD-SDD"}, {"SVCP", "SVCP", "SVCP"}, {"SAS", "SAS", "SAS"}};
    return {{"SRD", "SRD", "SRD"}, {"SDD", "DD", "SDD"}, {"SVCP", "SVCP", "SVCP"}, {"SAS", "SAS", "SAS"}};
  }
  if (c.combined) {
    return {{"HRD/HDRD", "DD", "HRD-HDRD"},
            {"HRD", "SRD", "HRD-HDRD"},
            {"HDRD", "DD", "HDRD"},
            {"HTPR", "SVCP", "HTPR"},
            {"HAS", "SAS", "HAS"}};
  }
  return {{"HRD", "SRD", "HRD"}, {"HDRD", "DD", "HDRD"}, {"HTPR", "SVCP", "HTPR"}, {"HAS", "SAS", "HAS"}};
}

RunResult Publish(const PublishCase& c, const std::string& output, const std::vector<std::string>& formats,
                  const std::string& directory) {
  std::vector<std::string> argv{BinPath("Rurirud-project"), "publish", "--output=" + output};
  argv.insert(argv.end(), formats.begin(), formats.end());
  argv.insert(argv.end(), c.switches.begin(), c.switches.end());
  // The dataset comes last, after formats and switches, and gets the source tree as prefix because
  // the program runs in `directory`.
  argv.push_back(std::string(RURIRUD_SOURCE_DIR) + "/" + c.dataset);
  return RunProgram(argv, directory, "", true, 900);
}

RunResult PublishWithEnvironment(const std::vector<std::string>& environment, const std::vector<std::string>& args,
                                 const std::string& directory, const std::vector<std::string>& wrapper) {
  std::vector<std::string> argv = wrapper;
  argv.push_back("/usr/bin/env");
  argv.insert(argv.end(), environment.begin(), environment.end());
  argv.push_back(BinPath("Rurirud-project"));
  argv.push_back("publish");
  argv.insert(argv.end(), args.begin(), args.end());
  return RunProgram(argv, directory, "", true, 900);
}

}  // namespace rurirud::testing
