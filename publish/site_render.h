// Stage three: each planned output rendered into the staging folder, from any thread.
#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "objectives/matrix_header.h"
#include "publish/allowance.h"
#include "publish/checked_documents.h"
#include "publish/docbook_set.h"
#include "publish/dom.h"
#include "publish/figures.h"
#include "publish/output_plan.h"
#include "publish/progress.h"
#include "publish/publisher.h"
#include "publish/stylesheet.h"

namespace rurirud::publish {

// The folders of a site being made: FOLDER/html, FOLDER/pdf and the scratch FOLDER/.work.
struct SiteFolders {
  explicit SiteFolders(const std::string& folder)
      : work(folder + "/.work"), html(folder + "/html"), pdf(folder + "/pdf") {}
  std::string work, html, pdf;
};

// What every rendering reads; none of it changes while they run.
struct SiteSources {
  const PublishRequest& request;
  const DocbookSet& set;
  const CheckedSet& checked;
  const std::vector<ExtraPage>& extra;
  const CompiledStylesheet* html_style;  // null without pages
  const CompiledStylesheet* fo_style;    // null without PDF files
  SiteFolders folders;
  // The dataset file and its baseline, prepared and approved by from the front matter.
  MatrixHeader provenance;
};

// What every rendering adds to, behind its own lock: failures and which
// outputs were made, for the index page and the outcome.
class SiteRender {
 public:
  SiteRender(SiteSources sources, Allowance& memory, Progress& progress, unsigned jobs);

  // Renders one output of the plan. Safe from several threads, provided a
  // document's PDF is taken up before its page, as the plan orders them: the
  // page waits for the PDF to know whether to link it.
  void Render(const PlannedOutput& output);
  // The index page and the site's CSS, once every output is rendered.
  void FinishSite();

  std::vector<std::string> TakeFailures() { return std::move(failures_); }
  // Content taken out of the extra pages, trace references left as text, graphics not shown.
  std::vector<std::string> Warnings() const;
  // The trace references that generation linked, counted for the pages.
  int trace_links() const;

 private:
  bool RenderDocumentPage(size_t i, std::string& why);
  bool RenderDocumentPdf(size_t i, std::string& why);
  bool RenderExtraPage(size_t i, std::string& why);
  bool RenderExtraPdf(size_t i, std::string& why);
  bool RenderIndex(std::string& why);
  XmlDocument PrepareDocument(size_t i, bool pdf, std::string& why);
  bool FormatPdf(XmlDocument doc, Allowance::Share& memory, const std::string& stem,
                 const StylesheetParameters& parameters, std::string& why);
  StylesheetParameters PdfParameters(const std::string& identifier) const;
  void Fail(const std::string& line);
  FigurePlacer& ExtraFigures(size_t i, bool pdf);

  SiteSources sources_;
  Allowance& memory_;
  Progress& progress_;
  Allowance fop_slots_;  // each FOP is a Java process of its own
  FigurePlacer html_figures_;
  FigurePlacer pdf_figures_;
  // An extra page with graphics of its own has placers of its own (null: the shared ones).
  std::vector<std::unique_ptr<FigurePlacer>> extra_html_figures_, extra_pdf_figures_;
  std::set<std::string> file_codes_;
  // Set once per PDF file of a document or an extra page, made or not; its page waits for it.
  std::vector<std::promise<bool>> pdf_made_, extra_pdf_made_;
  std::vector<std::shared_future<bool>> pdf_result_, extra_pdf_result_;
  std::vector<char> page_done_, pdf_done_, extra_done_;  // each written by one thread, read after all
  std::vector<std::vector<std::string>> extra_warnings_;
  std::mutex mutex_;  // guards what follows
  std::vector<std::string> failures_;
};

}  // namespace rurirud::publish
