// The publishing pipeline: generate, check, plan and render the outputs, move into place.
#include "publish/publisher.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include "publish/allowance.h"
#include "publish/checked_documents.h"
#include "publish/fop.h"
#include "publish/freed_memory.h"
#include "publish/output_folder.h"
#include "publish/output_plan.h"
#include "publish/parallel.h"
#include "publish/placeholder_sections.h"
#include "publish/progress.h"
#include "publish/site_render.h"
#include "publish/stylesheet.h"

namespace rurirud::publish {

namespace {

// The sources of the documents worked on at once add up to at most a share
// of the dataset's size, and to at least kLeastAllowance, so that small sets
// are rendered side by side. A rendering holds about ten times its source:
// with this share a publication stays within four times the dataset.
constexpr std::uintmax_t kLeastAllowance = 8u << 20;
constexpr std::uintmax_t kRenderShare = 6;

PublishOutcome& Failed(PublishOutcome& outcome, const std::string& message) {
  outcome.failures.push_back(message);
  outcome.status = 1;
  return outcome;
}

struct Stylesheets {
  std::unique_ptr<CompiledStylesheet> html, fo;
};

// Everything that can be missing is looked for before anything is written.
bool LoadStylesheets(const PublishRequest& request, Stylesheets& styles, std::string& error) {
  if (request.pdf) {
    error = FopMissingMessage();
    if (!error.empty()) return false;
  }
  if (request.html) {
    styles.html = CompiledStylesheet::Load(request.resource_directory + "/" + kHtmlStylesheet, kDocbookHtmlUri, error);
    if (!styles.html) return false;
    if (::access((request.resource_directory + "/" + kSiteCss).c_str(), R_OK) != 0) {
      error = "the site stylesheet " + request.resource_directory + "/" + kSiteCss + " is missing";
      return false;
    }
  }
  if (request.pdf) {
    styles.fo = CompiledStylesheet::Load(request.resource_directory + "/" + kFoStylesheet, kDocbookFoUri, error);
    if (!styles.fo) return false;
    error = FopConfigurationProblem(request.resource_directory + "/" + kFopConfiguration);
    if (!error.empty()) return false;
  }
  return true;
}

bool MakeFolders(const PublishRequest& request, const SiteFolders& folders, std::string& error) {
  std::vector<std::string> wanted{folders.work};
  if (request.html) wanted.push_back(folders.html);
  if (request.pdf) wanted.push_back(folders.pdf);
  for (const std::string& path : wanted) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) {
      error = "cannot create " + path + ": " + ec.message();
      return false;
    }
  }
  return true;
}

std::uintmax_t SourceAllowance(const std::string& dataset_path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(dataset_path, ec);
  return std::max(kLeastAllowance, ec ? 0 : size / kRenderShare);
}

std::vector<ExtraPage> MakeExtraPages(const PublishRequest& request, const DocbookSet& set, const DataItem& root) {
  std::vector<ExtraPage> extra;
  for (const ExtraPageSource& source : request.extra_pages) {
    for (ExtraPage& page : source(set, root)) extra.push_back(std::move(page));
  }
  return extra;
}

// The placeholder sections of a review copy, taken out of the report and counted per document.
std::unique_ptr<LeftOutSections> LeaveOutPlaceholders(DocbookSet& set, const DataItem& root,
                                                      const AppSettings& settings) {
  auto left_out = std::make_unique<LeftOutSections>(TakePlaceholderSections(set.report, root, settings));
  for (GeneratedDocument& document : set.documents) {
    const auto found = left_out->documents.find(document.names.file_code);
    if (found != left_out->documents.end()) document.left_out = found->second.sections;
  }
  return left_out;
}

std::vector<PlannedOutput> Plan(const PublishRequest& request, const DocbookSet& set, const CheckedSet& checked,
                                const std::vector<ExtraPage>& extra) {
  std::vector<PlanSource> documents, pages;
  for (size_t i = 0; i < set.documents.size(); ++i) {
    documents.push_back({set.documents[i].names.file_code, checked.documents[i].size, true});
  }
  for (const ExtraPage& page : extra) pages.push_back({page.name, page.docbook.size(), page.pdf});
  return PlanOutputs(documents, pages, request.html, request.pdf);
}

// The DocBook sources stay beside the site as "docbook", the scratch work goes (unless kept).
void MoveSources(const PublishRequest& request, const DocbookSet& set, const StagedFolder& folder,
                 const SiteFolders& folders, PublishOutcome& outcome) {
  if (!request.keep_work) RemoveTree(folders.work);
  std::error_code ec;
  std::filesystem::rename(set.directory, folder.path() + "/docbook", ec);
  if (!ec) std::filesystem::rename(folder.path() + "/generation.log", folder.path() + "/docbook/generation.log", ec);
  if (ec) outcome.failures.push_back("docbook: cannot move the DocBook sources into place: " + ec.message());
}

// Puts a site without failures in place of the final folder; one with
// failures only beside it, when asked to, and otherwise nowhere.
PublishOutcome& Finish(StagedFolder& folder, bool keep_going, PublishOutcome& outcome) {
  std::string error;
  if (outcome.failures.empty()) {
    if (folder.Commit(error)) {
      outcome.output_directory = folder.final_path();
    } else {
      outcome.failures.push_back(error);
    }
  } else if (!keep_going) {
    outcome.withheld = true;
  } else if (folder.CommitAside(outcome.output_directory, error)) {
    outcome.incomplete = true;
  } else {
    outcome.failures.push_back(error);
  }
  for (const std::string& note : folder.notes()) {
    if (std::find(outcome.warnings.begin(), outcome.warnings.end(), note) == outcome.warnings.end()) {
      outcome.warnings.push_back(note);
    }
  }
  outcome.status = outcome.failures.empty() ? 0 : 1;
  return outcome;
}

}  // namespace

PublishOutcome Publish(const PublishRequest& request, std::ostream& progress_out) {
  PublishOutcome outcome;
  const std::string final_folder =
      request.output_directory.empty() ? DefaultPublishFolder(request.dataset_path) : request.output_directory;
  if (final_folder.empty()) {
    return Failed(outcome, "the dataset name does not end in \".xml\": " + request.dataset_path);
  }
  Stylesheets styles;
  std::string error;
  if (!LoadStylesheets(request, styles, error)) return Failed(outcome, error);

  // The dataset's folder and the current one are never replaced, nor anything holding them.
  StagedFolder folder(final_folder);
  const bool created = folder.Create({request.dataset_path, "."}, error);
  outcome.warnings = folder.notes();
  if (!created) return Failed(outcome, error);
  const SiteFolders folders(folder.path());
  if (!MakeFolders(request, folders, error)) return Failed(outcome, error);

  progress_out << "Generating the DocBook documents of " << request.dataset_path << std::endl;
  const AppSettings settings = GenerationSettings(request.shaping);
  ProjectDataset dataset;
  DocbookSet set;
  if (!GenerateDocbookSet(request.dataset_path, settings, folder.path(), dataset, set, error)) {
    return Failed(outcome, error);
  }
  for (const std::string& warning : set.load_warnings) outcome.warnings.push_back(warning);
  for (const std::string& warning : set.generation_warnings) outcome.warnings.push_back(warning);
  // Before the further pages, which then find no section left out to link to.
  std::unique_ptr<LeftOutSections> left_out;
  if (request.omit_tbd) left_out = LeaveOutPlaceholders(set, dataset.root.item, settings);
  const std::vector<ExtraPage> extra = MakeExtraPages(request, set, dataset.root.item);
  // What the PDF files name beside their front matter; no level: they are no matrix.
  const MatrixHeader provenance = MakeMatrixHeader(request.dataset_path, dataset.root.item, '-', "");
  // From here on only the generated files are read: the dataset, and the
  // report's sections that point into it, are let go.
  FreeSubtree(&dataset.root.item);
  for (WrittenDocument& written : set.report.documents) written.sections = {};
  ReturnFreedMemory();

  const unsigned jobs = request.jobs != 0 ? request.jobs : std::max(1u, std::thread::hardware_concurrency());
  Allowance memory(SourceAllowance(request.dataset_path));
  const CheckedSet checked = CheckDocuments(set, folders.work, jobs, memory, left_out.get());
  const std::vector<PlannedOutput> plan = Plan(request, set, checked, extra);
  Progress progress(progress_out, plan.size() + (request.html ? 1 : 0));
  SiteRender site({request, set, checked, extra, styles.html.get(), styles.fo.get(), folders, provenance}, memory,
                  progress, jobs);
  ParallelFor(plan.size(), jobs, [&](size_t i) { site.Render(plan[i]); });
  site.FinishSite();

  for (const std::string& line : checked.warnings) outcome.warnings.push_back(line);
  for (const std::string& line : site.Warnings()) outcome.warnings.push_back(line);
  outcome.trace_links = site.trace_links();
  outcome.failures = site.TakeFailures();
  MoveSources(request, set, folder, folders, outcome);
  return Finish(folder, request.keep_going, outcome);
}

}  // namespace rurirud::publish
