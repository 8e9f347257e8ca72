// The order of the outputs of one publication.
#include "publish/output_plan.h"

#include <algorithm>

namespace rurirud::publish {

namespace {

// Appends one group and sorts only that part, so the groups stay in the order of the calls. Sizes
// 10, 300, 40 come out as 300, 40, 10; equal sizes keep their source order.
void AddGroup(std::vector<PlannedOutput>& plan, OutputKind kind, const std::vector<PlanSource>& sources,
              const char* ending, bool only_pdf) {
  const size_t first = plan.size();
  for (size_t i = 0; i < sources.size(); ++i) {
    if (only_pdf && !sources[i].pdf) continue;
    // i is the index into the full list, also after sources without a PDF were skipped and after
    // sorting.
    plan.push_back({kind, i, sources[i].name + ending, sources[i].size});
  }
  std::stable_sort(plan.begin() + static_cast<std::ptrdiff_t>(first), plan.end(),
                   [](const PlannedOutput& a, const PlannedOutput& b) { return a.size > b.size; });
}

}  // namespace

// With both flags false the plan is empty.
std::vector<PlannedOutput> PlanOutputs(const std::vector<PlanSource>& documents, const std::vector<PlanSource>& extra,
                                       bool html, bool pdf) {
  std::vector<PlannedOutput> plan;
  if (pdf) {
    AddGroup(plan, OutputKind::kDocumentPdf, documents, ".pdf", false);
    AddGroup(plan, OutputKind::kExtraPdf, extra, ".pdf", true);
  }
  if (html) {
    AddGroup(plan, OutputKind::kDocumentPage, documents, ".html", false);
    AddGroup(plan, OutputKind::kExtraPage, extra, ".html", false);
  }
  return plan;
}

}  // namespace rurirud::publish
