// The publishing pipeline: generate, anchor, link, render, move into place.
#include "publish/publisher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "publish/active_content.h"
#include "publish/dom.h"
#include "publish/figures.h"
#include "publish/fop.h"
#include "publish/index_page.h"
#include "publish/memory_budget.h"
#include "publish/output_folder.h"
#include "publish/parallel.h"
#include "publish/stylesheet.h"
#include "publish/trace_links.h"

namespace rurirud::publish {

namespace {

constexpr unsigned kMostFopAtOnce = 4;  // each is a Java process of its own
constexpr size_t kWarningExamples = 5;
// Documents are rendered together while their sources add up to at most a
// share of the whole set (and at least this much), which bounds the memory
// of the parsed documents and of their renderings.
constexpr std::uintmax_t kLeastBudget = 16u << 20;
constexpr std::uintmax_t kBudgetShare = 4;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Absolute(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.lexically_normal().string();
}

// One line per finished output, numbered, from any thread.
class Progress {
 public:
  Progress(std::ostream& out, size_t total) : out_(out), total_(total) {}
  void Done(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << '[' << ++done_ << '/' << total_ << "] " << name << std::endl;
  }
  void Line(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << text << std::endl;
  }

 private:
  std::ostream& out_;
  size_t total_;
  size_t done_ = 0;
  std::mutex mutex_;
};

struct Failures {
  std::mutex mutex;
  std::vector<std::string> lines;
  void Add(const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(line);
  }
};

std::string FirstExamples(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size() && i < kWarningExamples; ++i) text += (i ? ", " : "") + items[i];
  if (items.size() > kWarningExamples) text += ", ...";
  return text;
}

bool MakeFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) error = "cannot create " + path + ": " + ec.message();
  return !ec;
}

// An empty paragraph with the anchor the PDF footer cites as the last page.
void AppendEndMark(xmlDoc* doc) {
  xmlNode* article = xmlDocGetRootElement(doc);
  if (article == nullptr) return;
  xmlNode* para = xmlNewTextChild(article, nullptr, reinterpret_cast<const xmlChar*>("para"), nullptr);
  xmlNode* anchor = xmlNewTextChild(para, nullptr, reinterpret_cast<const xmlChar*>("anchor"), nullptr);
  SetAttribute(anchor, "id", "rurirud-end");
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
  auto fail = [&](const std::string& message) {
    outcome.failures.push_back(message);
    outcome.status = 1;
    return outcome;
  };
  const std::string final_folder =
      request.output_directory.empty() ? DefaultPublishFolder(request.dataset_path) : request.output_directory;
  if (final_folder.empty()) return fail("the dataset name does not end in \".xml\": " + request.dataset_path);

  // Everything that can be missing is looked for before anything is written.
  const AppSettings settings = GenerationSettings(request.shaping);
  std::unique_ptr<CompiledStylesheet> html_style, fo_style;
  std::string error;
  if (request.pdf) {
    const std::string missing = FopMissingMessage();
    if (!missing.empty()) return fail(missing);
  }
  if (request.html) {
    html_style = CompiledStylesheet::Load(request.resource_directory + "/" + kHtmlStylesheet, kDocbookHtmlUri, error);
    if (!html_style) return fail(error);
    if (::access((request.resource_directory + "/" + kSiteCss).c_str(), R_OK) != 0) {
      return fail("the site stylesheet " + request.resource_directory + "/" + kSiteCss + " is missing");
    }
  }
  if (request.pdf) {
    fo_style = CompiledStylesheet::Load(request.resource_directory + "/" + kFoStylesheet, kDocbookFoUri, error);
    if (!fo_style) return fail(error);
  }

  // The dataset's folder and the current one are never replaced, nor anything holding them.
  StagedFolder folder(final_folder);
  const bool created = folder.Create({request.dataset_path, "."}, error);
  for (const std::string& note : folder.notes()) outcome.warnings.push_back(note);
  if (!created) return fail(error);
  const std::string work = folder.path() + "/.work";
  if (!MakeFolder(work, error)) return fail(error);

  progress_out << "Generating the DocBook documents of " << request.dataset_path << std::endl;
  ProjectDataset dataset;
  DocbookSet set;
  if (!GenerateDocbookSet(request.dataset_path, settings, folder.path(), dataset, set, error)) return fail(error);
  for (const std::string& warning : set.generation_warnings) outcome.warnings.push_back(warning);
  const std::vector<GeneratedDocument>& documents = set.documents;
  const size_t count = documents.size();

  // Every document read once, for what it cannot carry into the site; each
  // is read again when it is rendered, so that only the documents being
  // worked on are held in memory.
  std::vector<char> readable(count, 0);
  std::vector<std::string> parse_errors(count);
  std::vector<std::vector<std::string>> taken_out(count);
  const unsigned jobs = request.jobs != 0 ? request.jobs : std::max(1u, std::thread::hardware_concurrency());
  std::error_code ec;
  std::vector<std::uintmax_t> sizes(count, 0);
  std::uintmax_t total_size = 0;
  for (size_t i = 0; i < count; ++i) {
    sizes[i] = std::filesystem::file_size(documents[i].source_path, ec);
    if (ec) sizes[i] = 0;
    total_size += sizes[i];
  }
  MemoryBudget budget(std::max<std::uintmax_t>(kLeastBudget, total_size / kBudgetShare));
  ParallelFor(count, jobs, [&](size_t i) {
    MemoryBudget::Share share(budget, sizes[i]);
    XmlDocument doc = ReadDocbook(documents[i].source_path, parse_errors[i]);
    if (!doc) return;
    taken_out[i] = RemoveActiveContent(doc.get(), documents[i].names.file_code);
    readable[i] = 1;
  });
  for (size_t i = 0; i < count; ++i) {
    for (const std::string& line : taken_out[i]) outcome.warnings.push_back(line);
  }

  std::vector<ExtraPage> extra;
  for (const ExtraPageSource& source : request.extra_pages) {
    for (ExtraPage& page : source(set, dataset.root.item)) extra.push_back(std::move(page));
  }
  const size_t extra_pdfs =
      request.pdf
          ? static_cast<size_t>(std::count_if(extra.begin(), extra.end(), [](const ExtraPage& p) { return p.pdf; }))
          : 0;
  const size_t total = (request.html ? count + extra.size() + 1 : 0) + (request.pdf ? count : 0) + extra_pdfs;
  Progress progress(progress_out, total);
  Failures failures;
  std::vector<char> page_done(count, 0), pdf_done(count, 0);  // written from several threads
  const std::string html_folder = folder.path() + "/html";
  const std::string pdf_folder = folder.path() + "/pdf";
  if (request.html && !MakeFolder(html_folder, error)) return fail(error);
  if (request.pdf && !MakeFolder(pdf_folder, error)) return fail(error);

  // Where the build looks for graphics, in its order: warnings then name the author's own file.
  const std::vector<std::string> search{FolderOf(request.dataset_path), "."};
  const ConversionPlace conversion{work, request.figure_time_limit_s};
  FigurePlacer html_figures(search, html_folder + "/figures", "figures/", conversion);
  FigurePlacer pdf_figures(search, work + "/figures", Absolute(work + "/figures") + "/", conversion);
  std::set<std::string> file_codes;
  for (const GeneratedDocument& document : documents) file_codes.insert(document.names.file_code);

  // One task per output: the HTML pages first, then the PDF files.
  struct Task {
    size_t document;
    bool pdf;
  };
  std::vector<Task> tasks;
  if (request.html) {
    for (size_t i = 0; i < count; ++i) tasks.push_back({i, false});
  }
  if (request.pdf) {
    for (size_t i = 0; i < count; ++i) tasks.push_back({i, true});
  }
  // Largest first, so that the longest renderings do not start last; PDF
  // tasks after the pages, since each waits for a FOP.
  std::stable_sort(tasks.begin(), tasks.end(), [&](const Task& a, const Task& b) {
    if (a.pdf != b.pdf) return !a.pdf;
    return sizes[a.document] > sizes[b.document];
  });
  std::mutex fop_mutex;
  std::condition_variable fop_free;
  unsigned fop_running = 0;
  const unsigned fop_limit = std::max(1u, std::min(jobs, kMostFopAtOnce));

  // The document of one output with its figures, its links to other
  // documents pointed at their PDF files for a PDF.
  auto prepare = [&](size_t i, bool pdf) {
    const GeneratedDocument& document = documents[i];
    std::string why;
    XmlDocument doc = ReadDocbook(document.source_path, why);
    if (!doc) return doc;
    RemoveActiveContent(doc.get(), document.names.file_code);  // warned of when first read
    if (pdf) PointSectionLinksAtPdf(doc.get(), file_codes);
    PlaceFigures(doc.get(), pdf ? pdf_figures : html_figures);
    return doc;
  };
  auto render_page = [&](size_t i, xmlDoc* doc, bool link_pdf, std::string& why) {
    const std::string code = documents[i].names.file_code;
    StylesheetParameters parameters{{"rurirud.index.href", "index.html"}};
    if (link_pdf) parameters["rurirud.pdf.href"] = "../pdf/" + code + ".pdf";
    return html_style->Render(doc, parameters, html_folder + "/" + code + ".html", why);
  };

  ParallelFor(tasks.size(), jobs, [&](size_t t) {
    const Task task = tasks[t];
    const GeneratedDocument& document = documents[task.document];
    const std::string name = document.names.file_code + (task.pdf ? ".pdf" : ".html");
    if (!readable[task.document]) {
      failures.Add(name + ": " + parse_errors[task.document]);
      return;
    }
    MemoryBudget::Share share(budget, sizes[task.document]);
    XmlDocument doc = prepare(task.document, task.pdf);
    if (!doc) {
      failures.Add(name + ": " + documents[task.document].source_path + " could not be read again");
      return;
    }
    std::string why;
    if (!task.pdf) {
      if (request.keep_work) xmlSaveFile((work + "/" + name + ".xml").c_str(), doc.get());
      if (!render_page(task.document, doc.get(), request.pdf, why)) {
        failures.Add(name + ": " + why);
        return;
      }
      page_done[task.document] = 1;
      progress.Done(name);
      return;
    }
    AppendEndMark(doc.get());
    const std::string fo = work + "/" + document.names.file_code + ".fo";
    StylesheetParameters parameters{{"rurirud.identifier", document.issue + document.identifier}};
    if (!fo_style->Render(doc.get(), parameters, fo, why)) {
      failures.Add(name + ": " + why);
      return;
    }
    doc.reset();
    share.Release();  // FOP is a process of its own
    {
      std::unique_lock<std::mutex> lock(fop_mutex);
      fop_free.wait(lock, [&] { return fop_running < fop_limit; });
      ++fop_running;
    }
    const bool formatted = RunFop(fo, pdf_folder + "/" + name, why);
    {
      std::lock_guard<std::mutex> lock(fop_mutex);
      --fop_running;
    }
    fop_free.notify_one();
    if (!request.keep_work) ::unlink(fo.c_str());
    if (!formatted) {
      failures.Add(name + ": " + why);
      return;
    }
    pdf_done[task.document] = 1;
    progress.Done(name);
  });

  // A further page with graphics of its own has a placer of its own, whose copies lie in NAME-figures/.
  std::vector<std::unique_ptr<FigurePlacer>> own_placers;
  auto placer_of = [&](const ExtraPage& page, bool pdf) -> FigurePlacer& {
    if (page.graphics_folder.empty()) return pdf ? pdf_figures : html_figures;
    const std::string figures = page.name + "-figures";
    own_placers.push_back(pdf ? std::make_unique<FigurePlacer>(std::vector<std::string>{page.graphics_folder},
                                                               work + "/" + figures,
                                                               Absolute(work + "/" + figures) + "/", conversion)
                              : std::make_unique<FigurePlacer>(std::vector<std::string>{page.graphics_folder},
                                                               html_folder + "/" + figures, figures + "/", conversion));
    return *own_placers.back();
  };

  // The further pages as PDF files of their own beside the documents' (few, so one after another).
  std::vector<char> extra_pdf_done(extra.size(), 0);
  for (size_t i = 0; i < extra.size() && request.pdf; ++i) {
    const ExtraPage& page = extra[i];
    if (!page.pdf) continue;
    const std::string name = page.name + ".pdf";
    std::string why;
    XmlDocument doc = ReadDocbookText(page.pdf_docbook.empty() ? page.docbook : page.pdf_docbook, name, why);
    if (!doc) {
      failures.Add(name + ": " + why);
      continue;
    }
    for (const std::string& line : RemoveActiveContent(doc.get(), name)) {
      if (!request.html) outcome.warnings.push_back(line);  // otherwise its page says it
    }
    PlaceFigures(doc.get(), placer_of(page, true));
    AppendEndMark(doc.get());
    const std::string fo = work + "/" + page.name + ".fo";
    if (!fo_style->Render(doc.get(), {{"rurirud.identifier", ""}}, fo, why) ||
        !RunFop(fo, pdf_folder + "/" + name, why)) {
      failures.Add(name + ": " + why);
      continue;
    }
    if (!request.keep_work) ::unlink(fo.c_str());
    extra_pdf_done[i] = 1;
    progress.Done(name);
  }

  // A page whose PDF failed loses its link to it (rare, so rendered again).
  for (size_t i = 0; i < count && request.html && request.pdf; ++i) {
    if (!page_done[i] || pdf_done[i]) continue;
    std::string why;
    XmlDocument doc = prepare(i, false);
    if (!doc || !render_page(i, doc.get(), false, why)) {
      failures.Add(documents[i].names.file_code + ".html: " + (doc ? why : "the document could not be read again"));
    }
  }

  if (request.html) {
    std::vector<IndexLink> further;
    for (size_t i = 0; i < extra.size(); ++i) {
      const ExtraPage& page = extra[i];
      std::string why;
      XmlDocument doc = ReadDocbookText(page.docbook, page.name + ".html", why);
      if (doc) {
        for (const std::string& line : RemoveActiveContent(doc.get(), page.name)) outcome.warnings.push_back(line);
        PlaceFigures(doc.get(), placer_of(page, false));
      }
      StylesheetParameters parameters{{"rurirud.index.href", "index.html"}};
      if (extra_pdf_done[i]) parameters["rurirud.pdf.href"] = "../pdf/" + page.name + ".pdf";
      if (!doc || !html_style->Render(doc.get(), parameters, html_folder + "/" + page.name + ".html", why)) {
        failures.Add(page.name + ".html: " + why);
        continue;
      }
      further.push_back({page.name + ".html", page.title});
      progress.Done(page.name + ".html");
    }
    std::vector<IndexRow> rows;
    for (size_t i = 0; i < count; ++i) {
      rows.push_back({&documents[i], page_done[i] ? documents[i].names.file_code + ".html" : "",
                      pdf_done[i] ? "../pdf/" + documents[i].names.file_code + ".pdf" : ""});
    }
    XmlDocument index = BuildIndexPage(set, rows, further);
    std::string why;
    if (!html_style->Render(index.get(), {{"rurirud.index.href", ""}, {"generate.toc", "nop"}},
                            html_folder + "/index.html", why)) {
      failures.Add("index.html: " + why);
    } else {
      progress.Done("index.html");
    }
    std::error_code ec;
    std::filesystem::copy_file(request.resource_directory + "/" + kSiteCss, html_folder + "/" + kSiteCss,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) failures.Add(std::string(kSiteCss) + ": " + ec.message());
  }

  // Generation linked every trace reference that names a section; those it printed without a number stay text.
  std::vector<std::string> unresolved;
  for (const WrittenDocument& written : set.report.documents) {
    if (!request.html) break;  // counted for the pages
    outcome.trace_links += written.links;
    for (const std::string& text : written.unlinked) unresolved.push_back("\"" + text + "\" in " + written.file_code);
  }
  if (!unresolved.empty()) {
    outcome.warnings.push_back(
        std::to_string(unresolved.size()) +
        " trace references name no existing section and stay text: " + FirstExamples(unresolved));
  }
  for (const std::string& line : html_figures.Problems()) outcome.warnings.push_back(line);
  for (const std::unique_ptr<FigurePlacer>& placer : own_placers) {
    for (const std::string& line : placer->Problems()) outcome.warnings.push_back(line);
  }
  for (const std::string& line : pdf_figures.Problems()) {
    if (!request.html) outcome.warnings.push_back(line);
  }

  // The DocBook sources stay beside the site as "docbook", the scratch work goes (unless kept).
  if (!request.keep_work) RemoveTree(work);
  std::filesystem::rename(set.directory, folder.path() + "/docbook", ec);
  if (!ec) std::filesystem::rename(folder.path() + "/generation.log", folder.path() + "/docbook/generation.log", ec);
  if (ec) failures.Add("docbook: cannot move the DocBook sources into place: " + ec.message());
  outcome.failures = failures.lines;
  return Finish(folder, request.keep_going, outcome);
  return outcome;
}

}  // namespace rurirud::publish
