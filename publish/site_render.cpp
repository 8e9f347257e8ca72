// Rendering the pages and PDF files of a site, one output at a time per thread.
#include "publish/site_render.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "publish/active_content.h"
#include "publish/document_number.h"
#include "publish/fop.h"
#include "publish/freed_memory.h"
#include "publish/index_page.h"
#include "publish/trace_links.h"

namespace rurirud::publish {

namespace {

// Turns each planned output into an HTML page through the HTML stylesheet, or into a PDF through
// the FO stylesheet and then FOP. Render dispatches on the kind of output and may run on several
// threads: each writes only the slots of its own output, failures go through a mutex, and a
// promise per PDF tells the matching page whether to link it. Two allowances limit the documents
// held in memory and the FOP processes running. FinishSite reads the slots without a lock, so it
// must wait until all calls of Render have returned.
constexpr unsigned kMostFopAtOnce = 4;  // each is a Java process of its own
constexpr size_t kWarningExamples = 5;

// "a/b.xml" gives "a", "b.xml" gives "." and "/b.xml" gives "/", so the result can always be used
// as a folder to search.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Works on the text of the path, so the target need not exist yet: with /srv as the current
// folder, "out/./figures" becomes "/srv/out/figures". If the current folder cannot be found, the
// path comes back as it was given.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

std::string FirstExamples(const std::vector<std::string>& items) {
  std::string text;
  // Seven items print as the first five followed by ", ..."; exactly five print without the dots.
  for (size_t i = 0; i < items.size() && i < kWarningExamples; ++i) text += (i ? ", " : "") + items[i];
  if (items.size() > kWarningExamples) text += ", ...";
  return text;
}

// An empty paragraph with the anchor the PDF footer cites as the last page.
void AppendEndMark(xmlDoc* doc) {
  xmlNode* article = xmlDocGetRootElement(doc);
  if (article == nullptr) return;
  // The new nodes belong to the tree and are freed with it. With a null namespace, xmlNewTextChild
  // lets them inherit the one of their parent.
  xmlNode* para = xmlNewTextChild(article, nullptr, reinterpret_cast<const xmlChar*>("para"), nullptr);
  xmlNode* anchor = xmlNewTextChild(para, nullptr, reinterpret_cast<const xmlChar*>("anchor"), nullptr);
  SetAttribute(anchor, "id", "rurirud-end");
}

// The further pages that are matrices print in landscape with their table on the first page.
bool IsMatrixPage(const std::string& name) { return name == "trace" || name.rfind("compliance-", 0) == 0; }

// Where the build looks for graphics, in its order: warnings then name the author's own file.
std::vector<std::string> FigureSearch(const PublishRequest& request) { return {FolderOf(request.dataset_path), "."}; }

}  // namespace

// The initializers read sources_ and not the parameter, which has been moved from; this relies on
// sources_ being declared before the figure placers in the class. The FOP limit lies between 1 and
// 4: 8 jobs give 4 slots, 2 jobs give 2 and 0 jobs still give 1. Pages get the relative prefix
// "figures/", PDF files an absolute one that does not depend on the current folder.
SiteRender::SiteRender(SiteSources sources, Allowance& memory, Progress& progress, unsigned jobs)
    : sources_(std::move(sources)),
      memory_(memory),
      progress_(progress),
      fop_slots_(std::max(1u, std::min(jobs, kMostFopAtOnce))),
      html_figures_(FigureSearch(sources_.request), sources_.folders.html + "/figures", "figures/",
                    {sources_.folders.work, sources_.request.figure_time_limit_s}),
      pdf_figures_(FigureSearch(sources_.request), sources_.folders.work + "/figures",
                   Absolute(sources_.folders.work + "/figures") + "/",
                   {sources_.folders.work, sources_.request.figure_time_limit_s}) {
  const size_t count = sources_.set.documents.size();
  for (const GeneratedDocument& document : sources_.set.documents) file_codes_.insert(document.names.file_code);
  pdf_made_.resize(count);
  // A promise gives out its future only once, so it is taken here, before any thread runs, and
  // kept in shared form under the same index.
  for (std::promise<bool>& made : pdf_made_) pdf_result_.push_back(made.get_future().share());
  extra_pdf_made_.resize(sources_.extra.size());
  for (std::promise<bool>& made : extra_pdf_made_) extra_pdf_result_.push_back(made.get_future().share());
  // An extra page's own graphics are looked up in its folder only and copied into NAME-figures/.
  const ConversionPlace conversion{sources_.folders.work, sources_.request.figure_time_limit_s};
  for (const ExtraPage& page : sources_.extra) {
    const std::string figures = page.name + "-figures";
    const std::vector<std::string> search{page.graphics_folder};
    const bool own = !page.graphics_folder.empty();
    const std::string pdf_target = sources_.folders.work + "/" + figures;
    // A null entry is pushed for a page without graphics of its own, so that these vectors keep
    // the same indexes as sources_.extra; ExtraFigures turns null into the shared placer.
    extra_html_figures_.push_back(
        own ? std::make_unique<FigurePlacer>(search, sources_.folders.html + "/" + figures, figures + "/", conversion)
            : nullptr);
    extra_pdf_figures_.push_back(
        own ? std::make_unique<FigurePlacer>(search, pdf_target, Absolute(pdf_target) + "/", conversion) : nullptr);
  }
  // These hold char and not bool because threads write neighbouring elements at the same time, and
  // vector<bool> would pack those into shared bytes.
  page_done_.assign(count, 0);
  pdf_done_.assign(count, 0);
  extra_done_.assign(sources_.extra.size(), 0);
  extra_warnings_.resize(sources_.extra.size());
}

// Each PDF output may be rendered only once, since setting a promise a second time throws.
void SiteRender::Render(const PlannedOutput& output) {
  std::string why;
  bool made = false;
  switch (output.kind) {
    case OutputKind::kDocumentPdf:
      made = RenderDocumentPdf(output.source, why);
      pdf_done_[output.source] = made;
      // Set on failure as well as success: a page waiting on this result would otherwise never go
      // on.
      pdf_made_[output.source].set_value(made);
      break;
    case OutputKind::kExtraPdf:
      made = RenderExtraPdf(output.source, why);
      // There is no done flag for these, because the index page links only the HTML of an extra
      // page.
      extra_pdf_made_[output.source].set_value(made);
      break;
    case OutputKind::kDocumentPage:
      made = RenderDocumentPage(output.source, why);
      page_done_[output.source] = made;
      break;
    case OutputKind::kExtraPage:
      made = RenderExtraPage(output.source, why);
      extra_done_[output.source] = made;
      break;
  }
  // Called after the renderer has returned, when its document tree and other locals have already
  // been freed.
  ReturnFreedMemory();
  if (made) {
    progress_.Done(output.name);
  } else {
    Fail(output.name + ": " + why);
  }
}

// The checked document of an output with its figures, its links to other
// documents pointed at their PDF files for a PDF.
XmlDocument SiteRender::PrepareDocument(size_t i, bool pdf, std::string& why) {
  const CheckedDocument& checked = sources_.checked.documents[i];
  // An empty path means that the document has no checked file to read; its recorded error becomes
  // the reason for this output's failure.
  if (checked.path.empty()) {
    why = checked.error;
    return nullptr;
  }
  XmlDocument doc = ReadWrittenDocbook(checked.path, why);
  if (!doc) return doc;
  RemoveActiveContent(doc.get(), sources_.set.documents[i].names.file_code);  // warned of when first read
  if (pdf) PointSectionLinksAtPdf(doc.get(), file_codes_);
  PlaceFigures(doc.get(), pdf ? pdf_figures_ : html_figures_);
  return doc;
}

bool SiteRender::RenderDocumentPage(size_t i, std::string& why) {
  const std::string code = sources_.set.documents[i].names.file_code;
  // The order of the tests matters: the promise is set only when a PDF output is rendered, so
  // get() would block for good without one. Waiting before the memory share is taken means that a
  // waiting page holds none of the allowance its PDF may need.
  const bool link_pdf = sources_.request.pdf && pdf_result_[i].get();
  Allowance::Share share(memory_, sources_.checked.documents[i].size);
  XmlDocument doc = PrepareDocument(i, false, why);
  if (!doc) return false;
  // Saved after the preparation, so the kept file shows exactly what the stylesheet is given,
  // figures and links included.
  if (sources_.request.keep_work) xmlSaveFile((sources_.folders.work + "/" + code + ".html.xml").c_str(), doc.get());
  StylesheetParameters parameters{{"rurirud.index.href", "index.html"}};
  // Left unset when the PDF failed, so the page does not point at a file that is not there. The
  // path goes up one level because html/ and pdf/ are siblings.
  if (link_pdf) parameters["rurirud.pdf.href"] = "../pdf/" + code + ".pdf";
  return sources_.html_style->Render(doc.get(), parameters, sources_.folders.html + "/" + code + ".html", why);
}

bool SiteRender::RenderDocumentPdf(size_t i, std::string& why) {
  const GeneratedDocument& document = sources_.set.documents[i];
  Allowance::Share share(memory_, sources_.checked.documents[i].size);
  XmlDocument doc = PrepareDocument(i, true, why);
  if (!doc) return false;
  const DocumentRelease release = SplitRelease(document.issue, document.identifier);
  StylesheetParameters parameters = PdfParameters(document.issue + document.identifier);
  parameters["rurirud.document.number"] = release.number;
  parameters["rurirud.revision"] = release.revision;
  return FormatPdf(std::move(doc), share, document.names.file_code, parameters, why);
}

bool SiteRender::RenderExtraPage(size_t i, std::string& why) {
  const ExtraPage& page = sources_.extra[i];
  // page.pdf is tested as well, since an extra page without a PDF has a promise that nobody
  // fulfils.
  const bool link_pdf = sources_.request.pdf && page.pdf && extra_pdf_result_[i].get();
  Allowance::Share share(memory_, page.docbook.size());
  XmlDocument doc = ReadDocbookText(page.docbook, page.name + ".html", why);
  if (!doc) return false;
  extra_warnings_[i] = RemoveActiveContent(doc.get(), page.name);
  PlaceFigures(doc.get(), ExtraFigures(i, false));
  StylesheetParameters parameters{{"rurirud.index.href", "index.html"}};
  if (link_pdf) parameters["rurirud.pdf.href"] = "../pdf/" + page.name + ".pdf";
  return sources_.html_style->Render(doc.get(), parameters, sources_.folders.html + "/" + page.name + ".html", why);
}

bool SiteRender::RenderExtraPdf(size_t i, std::string& why) {
  const ExtraPage& page = sources_.extra[i];
  // The PDF may have a text of its own; without one it is made from the text of the page.
  const std::string& text = page.pdf_docbook.empty() ? page.docbook : page.pdf_docbook;
  Allowance::Share share(memory_, text.size());
  XmlDocument doc = ReadDocbookText(text, page.name + ".pdf", why);
  if (!doc) return false;
  std::vector<std::string> taken_out = RemoveActiveContent(doc.get(), page.name + ".pdf");
  // The page and the PDF of one entry may run on different threads. Writing the slot here only
  // when no pages are made leaves it a single writer and avoids reporting the same content twice.
  if (!sources_.request.html) extra_warnings_[i] = std::move(taken_out);  // otherwise its page says it
  PlaceFigures(doc.get(), ExtraFigures(i, true));
  StylesheetParameters parameters = PdfParameters(page.name);
  if (IsMatrixPage(page.name)) {
    parameters["rurirud.matrix"] = "1";
    parameters["generate.toc"] = "nop";  // read as a table; the PDF bookmarks list its parts
  }
  return FormatPdf(std::move(doc), share, page.name, parameters, why);
}

// The FO of `doc`, then the PDF that FOP makes of it; the document and its
// memory share are given up before FOP, which runs in a process of its own.
bool SiteRender::FormatPdf(XmlDocument doc, Allowance::Share& memory, const std::string& stem,
                           const StylesheetParameters& parameters, std::string& why) {
  // Has to come before the FO is made, or the footer's reference to the last page would have no
  // target.
  AppendEndMark(doc.get());
  const std::string fo = sources_.folders.work + "/" + stem + ".fo";
  if (!sources_.fo_style->Render(doc.get(), parameters, fo, why)) return false;
  doc.reset();
  memory.Release();
  ReturnFreedMemory();
  // Taken only after the document's memory has been given back, so a thread queueing for FOP does
  // not keep others from loading documents. The slot is held until this function returns.
  Allowance::Share slot(fop_slots_, 1);
  const std::string configuration = sources_.request.resource_directory + "/" + kFopConfiguration;
  const bool formatted = RunFop(fo, sources_.folders.pdf + "/" + stem + ".pdf", configuration, why);
  // Removed whether or not FOP succeeded; only keep_work preserves the FO for inspection.
  if (!sources_.request.keep_work) ::unlink(fo.c_str());
  return formatted;
}

// What every PDF's title page, footer and metadata name: its identifier, the
// dataset and its baseline, who prepared and who approved it.
StylesheetParameters SiteRender::PdfParameters(const std::string& identifier) const {
  const MatrixHeader& provenance = sources_.provenance;
  return {{"rurirud.identifier", identifier},
          {"rurirud.dataset", provenance.dataset},
          {"rurirud.baseline", provenance.baseline},
          {"rurirud.prepared.by", provenance.prepared_by},
          {"rurirud.approved.by", provenance.approved_by}};
}

// Every document gets a row, with an empty link for each output that was not made, whereas an
// extra page that failed is left out altogether. The rows point into sources_.set, which must stay
// unchanged until the page is built.
bool SiteRender::RenderIndex(std::string& why) {
  const std::vector<GeneratedDocument>& documents = sources_.set.documents;
  std::vector<IndexRow> rows;
  for (size_t i = 0; i < documents.size(); ++i) {
    const std::string& code = documents[i].names.file_code;
    rows.push_back({&documents[i], page_done_[i] ? code + ".html" : "", pdf_done_[i] ? "../pdf/" + code + ".pdf" : ""});
  }
  std::vector<IndexLink> further;
  for (size_t i = 0; i < sources_.extra.size(); ++i) {
    if (extra_done_[i]) further.push_back({sources_.extra[i].name + ".html", sources_.extra[i].title});
  }
  const IndexColumns columns{sources_.request.pdf, sources_.request.omit_tbd};
  XmlDocument index = BuildIndexPage(sources_.set, rows, further, columns);
  return sources_.html_style->Render(index.get(), {{"rurirud.index.href", ""}, {"generate.toc", "nop"}},
                                     sources_.folders.html + "/index.html", why);
}

// The stylesheet file is copied even when the index failed, so the pages already made still get
// it. Both failures are recorded separately.
void SiteRender::FinishSite() {
  if (!sources_.request.html) return;
  std::string why;
  if (RenderIndex(why)) {
    progress_.Done("index.html");
  } else {
    Fail("index.html: " + why);
  }
  std::error_code ec;
  std::filesystem::copy_file(sources_.request.resource_directory + "/" + kSiteCss,
                             sources_.folders.html + "/" + kSiteCss, std::filesystem::copy_options::overwrite_existing,
                             ec);
  if (ec) Fail(std::string(kSiteCss) + ": " + ec.message());
}

std::vector<std::string> SiteRender::Warnings() const {
  std::vector<std::string> lines;
  for (const std::vector<std::string>& page : extra_warnings_) lines.insert(lines.end(), page.begin(), page.end());
  // Generation linked every trace reference that names a section; those it printed without a number stay text.
  std::vector<std::string> unresolved;
  for (const WrittenDocument& written : sources_.set.report.documents) {
    // Unresolved references are reported for pages only, so a run that makes just PDF files skips
    // them all.
    if (!sources_.request.html) break;  // counted for the pages
    for (const std::string& text : written.unlinked) unresolved.push_back("\"" + text + "\" in " + written.file_code);
  }
  if (!unresolved.empty()) {
    lines.push_back(std::to_string(unresolved.size()) +
                    " trace references name no existing section and stay text: " + FirstExamples(unresolved));
  }
  for (const std::string& line : html_figures_.Problems()) lines.push_back(line);
  for (const auto* placers : {&extra_html_figures_, &extra_pdf_figures_}) {
    for (const std::unique_ptr<FigurePlacer>& placer : *placers) {
      if (!placer) continue;
      for (const std::string& line : placer->Problems()) lines.push_back(line);
    }
  }
  // The shared PDF placer works on the same documents as the HTML one, so its problems are listed
  // only when there are no pages to report them.
  if (!sources_.request.html) {
    for (const std::string& line : pdf_figures_.Problems()) lines.push_back(line);
  }
  return lines;
}

int SiteRender::trace_links() const {
  int links = 0;
  for (const WrittenDocument& written : sources_.set.report.documents) links += written.links;
  return sources_.request.html ? links : 0;
}

// The returned reference stays owned by this object, and several threads may receive the same
// shared placer.
FigurePlacer& SiteRender::ExtraFigures(size_t i, bool pdf) {
  const std::unique_ptr<FigurePlacer>& own = pdf ? extra_pdf_figures_[i] : extra_html_figures_[i];
  if (own) return *own;
  return pdf ? pdf_figures_ : html_figures_;
}

void SiteRender::Fail(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  failures_.push_back(line);
}

}  // namespace rurirud::publish
