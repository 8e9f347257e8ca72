// Publishing a dataset's document set as a linked HTML site and as PDF files.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "interfaces/settings.h"
#include "publish/docbook_set.h"

namespace rurirud::publish {

// A page beside the documents (a compliance matrix, a change list ...):
// DocBook XML text, rendered like the documents and listed on the index page;
// with `pdf` set and PDF files asked for, it is also NAME.pdf beside theirs,
// from `pdf_docbook` when that is not empty (links to PDF files, say).
struct ExtraPage {
  std::string name;     // the page file is NAME.html
  std::string title;    // shown on the index page
  std::string docbook;  // a DocBook article
  bool pdf = false;
  std::string pdf_docbook;
  // Where the page's own graphics are (pictures it drew): its filerefs are
  // looked up there only, and copied beside it into NAME-figures/. Empty:
  // looked up as the documents' graphics are.
  std::string graphics_folder;
};

// Makes the further pages once the documents are generated and numbered.
using ExtraPageSource = std::function<std::vector<ExtraPage>(const DocbookSet& set, const DataItem& root)>;

struct PublishRequest {
  std::string dataset_path;      // must end in ".xml"
  std::string output_directory;  // empty: DefaultPublishFolder(dataset_path)
  bool html = true;
  bool pdf = true;
  AppSettings shaping;             // the mode and the shaping switches
  std::string resource_directory;  // our stylesheets and CSS
  unsigned jobs = 0;               // 0: one per core
  // Keep DIR/.work: the checked DocBook of each document (NAME.xml), the
  // prepared DocBook of each page (NAME.html.xml) and the FO of each PDF
  // (NAME.fo), for looking into a rendering and for timing other tools on
  // exactly the same input.
  bool keep_work = false;
  // With failures, publish what succeeded into a new folder beside the
  // final one (which stays as it was); without, publish nothing.
  bool keep_going = false;
  // A review copy: leave out the sections whose text is still a
  // placeholder and below which nothing is written, and say on the index
  // page how many each document leaves out.
  bool omit_tbd = false;
  // How long Ghostscript or rsvg-convert may take over one graphic.
  int figure_time_limit_s = 30;
  std::vector<ExtraPageSource> extra_pages;
};

struct PublishOutcome {
  int status = 1;                     // 0 everything rendered, 1 otherwise
  std::string output_directory;       // where the result is, when anything was published
  bool incomplete = false;            // output_directory holds a site with failures, beside the final folder
  bool withheld = false;              // failures: nothing published, the final folder as it was
  std::vector<std::string> failures;  // "SRD.pdf: FOP failed ..."
  std::vector<std::string> warnings;
  int trace_links = 0;  // trace references turned into links (HTML)
};

// Runs the whole pipeline: generation into a staging folder, each document
// checked once, then the plan of outputs (the PDF files, then the pages)
// rendered in parallel within a memory allowance, the index page, and the
// folder exchanged with the final one when everything succeeded. Progress
// lines ("[3/14] SVP.html") go to `progress`; warnings to the outcome.
PublishOutcome Publish(const PublishRequest& request, std::ostream& progress);

// The stylesheet files of our layer inside the resource directory.
constexpr char kHtmlStylesheet[] = "html.xsl";
constexpr char kFoStylesheet[] = "fo.xsl";
constexpr char kSiteCss[] = "rurirud.css";
// FOP's configuration: PDF/A and the embedded fonts.
constexpr char kFopConfiguration[] = "fop.xconf";
constexpr char kDocbookHtmlUri[] = "http://docbook.sourceforge.net/release/xsl/current/html/docbook.xsl";
constexpr char kDocbookFoUri[] = "http://docbook.sourceforge.net/release/xsl/current/fo/docbook.xsl";

}  // namespace rurirud::publish
