// The change list page: a comparison of baselines in the site's DocBook.
#include "publish/changes_page.h"

#include <filesystem>
#include <memory>

#include "base/markup.h"
#include "baseline/baseline.h"
#include "baseline/changes.h"
#include "baseline/reports.h"
#include "docgen/generation_report.h"

namespace rurirud::publish {

namespace {

// Title and problem can hold file paths, so both are escaped; a bare "&" in a folder name would
// otherwise make the article ill-formed.
std::string ProblemArticle(const std::string& title, const std::string& problem) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
         "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">\n"
         "<article>\n <articleinfo>\n  <title>" +
         EscapedElementText(title) +
         "</title>\n </articleinfo>\n <para>No change list: " + EscapedElementText(problem) + "</para>\n</article>\n";
}

// The baseline as a reviewer's page names it: relative to the dataset's
// folder when it lies inside it, else by its last name, never by a path of
// the machine that published the site.
std::string ReviewerName(const std::string& baseline, const std::string& dataset_path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(fs::absolute(baseline, ec), ec);
  const fs::path parent = fs::path(dataset_path).parent_path();
  const fs::path folder = fs::weakly_canonical(fs::absolute(parent.empty() ? fs::path(".") : parent, ec), ec);
  if (!ec) {
    const fs::path relative = target.lexically_relative(folder);
    if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
  }
  fs::path name = fs::path(baseline).lexically_normal();
  if (!name.has_filename()) name = name.parent_path();  // "old.documents/"
  return name.filename().generic_string();
}

}  // namespace

ExtraPageSource ChangesPageSource(const std::string& old_baseline, const std::string& dataset_path,
                                  const std::string& program_directory, const AppSettings& settings,
                                  std::string& error) {
  // One reading of the templates serves both sides; the page is made once, after this.
  auto frameworks = std::make_shared<FrameworkTemplates>(program_directory);
  LoadOutcome loaded = LoadBaseline(old_baseline, BaselineFile(old_baseline), frameworks.get());
  if (!loaded.baseline) {
    error = loaded.error;
    return nullptr;
  }
  // The page names both sides as a reviewer may see them.
  loaded.baseline->file = ReviewerName(loaded.baseline->file, dataset_path);
  std::shared_ptr<const Baseline> old_loaded(std::move(loaded.baseline));
  return [old_baseline, dataset_path, settings, old_loaded, frameworks](const DocbookSet& set, const DataItem&) {
    ExtraPage page;
    page.name = "changes";
    page.title = "Changes since " + ReviewerName(old_baseline, dataset_path);
    const Baseline& old_side = *old_loaded;
    // The dataset as it is published, numbered as the build numbered it.
    const LoadOutcome new_side = LoadBaseline(dataset_path, dataset_path, frameworks.get());
    if (!new_side.baseline) {
      page.docbook = ProblemArticle(page.title, new_side.error);
      return std::vector<ExtraPage>{page};
    }
    if (!StandardsComparable(old_side.standard, new_side.baseline->standard)) {
      page.docbook = ProblemArticle(page.title, old_side.file + " is a " + StandardName(old_side.standard) +
                                                    " dataset: baselines of different standards are not compared");
      return std::vector<ExtraPage>{page};
    }
    new_side.baseline->file = ReviewerName(new_side.baseline->file, dataset_path);
    const Comparison comparison = Compare(old_side, *new_side.baseline, {});
    const SectionPlaces places(set.report, settings);
    const SectionHref href = [&places](int document, std::string_view number) {
      const SectionPlaces::Place* place = places.Find(document, number);
      return place == nullptr ? std::string() : place->file_code + ".html#" + place->id;
    };
    page.docbook = DocbookReport(comparison, page.title, href);
    return std::vector<ExtraPage>{page};
  };
}

}  // namespace rurirud::publish
