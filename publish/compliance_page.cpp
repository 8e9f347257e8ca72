/*
 * Builds the objective matrix of one level as a deferred page source: the returned function runs
 * once the build has a numbered dataset and a section report. It tells the standard, loads that
 * framework's objectives, computes one compliance report and writes it as DocBook twice, for HTML
 * and for PDF. Both passes share one context, in which only the link makers and the bar drawer are
 * exchanged between them. A failure before the computation yields an article stating the problem
 * in place of the matrix.
 */
#include "publish/compliance_page.h"

#include <memory>

#include "base/markup.h"
#include "dataset/standards.h"
#include "docgen/generation_report.h"
#include "objectives/compliance.h"
#include "objectives/compliance_writers.h"
#include "objectives/framework_objectives.h"
#include "objectives/matrix_header.h"
#include "objectives/objective_coverage.h"
#include "objectives/records.h"
#include "publish/coverage_bar.h"

namespace rurirud::publish {

namespace {

// A page that says why there is no matrix, so the site still shows the gap.
std::string ProblemArticle(char level, const std::string& problem) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
         "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">\n"
         "<article>\n <articleinfo>\n  <title>Objective Compliance Matrix, Level " +
         std::string(1, level) + "</title>\n </articleinfo>\n <para>No matrix: " + EscapedElementText(problem) +
         "</para>\n</article>\n";
}

}  // namespace

ExtraPageSource CompliancePageSource(char level, const std::string& program_directory, const AppSettings& settings,
                                     const std::string& dataset_path) {
  // The arguments are captured by value because the function outlives this call.
  return [level, program_directory, settings, dataset_path](const DocbookSet& set, const DataItem& root) {
    ExtraPage page;
    page.name = std::string("compliance-") + level;
    page.title = std::string("Objective compliance matrix, level ") + level;
    page.pdf = true;
    FrameworkTemplates templates(program_directory);
    const StandardDetection found = DetectStandard(root, set.markings, &templates);
    const Standard* standard = found.standard;
    FrameworkObjectives framework;
    std::string error;
    // These two bases are ruled out first, since the next branch reads the standard through its
    // pointer.
    if (found.basis == StandardBasis::Untold || found.basis == StandardBasis::ModeOnly) {
      error = "no framework template in " + program_directory + " matches the dataset";
    } else if (standard->do254_mode != settings.do254_mode) {
      error = std::string("the dataset looks like a ") + standard->name + " project, published in the other mode";
    }
    // The load runs only when no error is set yet, and fills the same variable, so one exit serves
    // all three failures.
    if (!error.empty() || !LoadFrameworkObjectives(program_directory, *standard, framework, error)) {
      page.docbook = ProblemArticle(level, error);
      return std::vector<ExtraPage>{page};
    }
    const ComplianceReport report =
        ComputeCompliance(root, framework.template_root.item, framework.table, level, settings.do254_mode);
    // Shared because each link function made below keeps its own reference to the places.
    auto places = std::make_shared<const SectionPlaces>(set.report, settings);
    ComplianceContext context;
    context.project = set.product;
    context.standard = standard->name;
    context.header = MakeMatrixHeader(dataset_path, root, level, TodayIsoDate());
    context.coverage = MeasuredCoverages(root, framework.table, report);
    // A PDF viewer finds a named destination of another file through "#dest=".
    auto linking = [places](const std::string& ending) {
      // Gives a link maker for one kind of output. With file code SRD and id s3, ".html#" yields
      // SRD.html#s3 and ".pdf#dest=" yields SRD.pdf#dest=s3. The section number is the item's own
      // in the given document; a number without a place yields an empty string.
      return [places, ending](const DataItem& item, int document) {
        const SectionPlaces::Place* place = places->Find(document, item.section_numbers[static_cast<size_t>(document)]);
        return place == nullptr ? std::string() : place->file_code + ending + place->id;
      };
    };
    context.section_url = linking(".html#");
    // Written records stand on the records page, which is HTML only.
    auto records = std::make_shared<const RecordSet>(ReadRecords(root));
    // An item without a record, or a record without an anchor, yields an empty string rather than
    // a bare "records.html#".
    context.record_url = [records](const DataItem& item) {
      const Record* record = records->Of(item);
      const std::string anchor = record == nullptr ? std::string() : records->AnchorOf(*record);
      return anchor.empty() ? anchor : "records.html#" + anchor;
    };
    context.coverage_bar = [](int percent, bool required) { return CoverageBar(percent, required, false); };
    page.docbook = ComplianceDocbook(report, framework.table, context);
    // From here the context serves the PDF pass: whatever is specific to HTML must be replaced or
    // cleared after the first ComplianceDocbook call and before the second.
    context.record_url = nullptr;
    context.section_url = linking(".pdf#dest=");
    context.coverage_bar = [](int percent, bool required) { return CoverageBar(percent, required, true); };
    page.pdf_docbook = ComplianceDocbook(report, framework.table, context);
    return std::vector<ExtraPage>{page};
  };
}

}  // namespace rurirud::publish
