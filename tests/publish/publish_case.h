// One publication of a dataset for the tests: what to publish and where it went.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace rurirud::testing {

// A dataset of the source tree and the switches it is published with.
struct PublishCase {
  const char* name;
  const char* dataset;  // relative to the source tree
  std::vector<std::string> switches;
  bool do254 = false;
  bool combined = false;
};

// Test names carry the case's name only.
inline void PrintTo(const PublishCase& c, std::ostream* out) { *out << c.name; }

// The labels the trace notes of a mode print, each with the Sections.log key
// of the numbers it prints and the page that holds the sections.
struct LabelTarget {
  std::string label;
  std::string log_key;
  std::string page;  // file code: "SRD", "SRD-SDD"
};
std::vector<LabelTarget> LabelTargetsFor(const PublishCase& c);

// Runs Rurirud-project publish on the case into `output`, from `directory`.
RunResult Publish(const PublishCase& c, const std::string& output, const std::vector<std::string>& formats,
                  const std::string& directory);

// Runs Rurirud-project publish with `args` from `directory`, through
// /usr/bin/env with `environment` (NAME=VALUE each), under `wrapper` (a
// program and its arguments that runs the rest, such as a limit) when given.
RunResult PublishWithEnvironment(const std::vector<std::string>& environment, const std::vector<std::string>& args,
                                 const std::string& directory, const std::vector<std::string>& wrapper = {});

}  // namespace rurirud::testing
