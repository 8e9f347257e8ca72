// Pieces shared by the benchmark programs: best-of-repetitions timing and
// the ratio lines that compare a measurement with its floor.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace rurirud::bench {

// Keeps the best time per iteration of each benchmark over its repetitions,
// in milliseconds: the machine is shared, and the best run is the one least
// disturbed by others.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      const std::string& name = run.run_name.function_name;
      const double time = run.GetAdjustedRealTime();
      auto found = times_.find(name);
      if (found == times_.end() || time < found->second) times_[name] = time;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Time(const std::string& name) const {
    auto found = times_.find(name);
    return found == times_.end() ? -1 : found->second;
  }

 private:
  std::map<std::string, double> times_;
};

inline void PrintRatio(const char* what, double value, double floor, const char* floor_name, double target) {
  const double ratio = floor > 0 ? value / floor : -1;
  std::printf("%-34s %9.1f ms   %-28s %9.1f ms   ratio %5.2f  (target <= %.0f: %s)\n", what, value, floor_name,
              floor, ratio, target, ratio >= 0 && ratio <= target ? "met" : "MISSED");
}

}  // namespace rurirud::bench
