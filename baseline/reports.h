// The forms of a comparison's report: plain text for the terminal, a
// spreadsheet of the changes, and a page for the published site.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "baseline/changes.h"

namespace rurirud {

// A summary line per document, as `git diff --stat` gives one per file,
// then each document's changes with the changed lines of the texts, then
// the trace impact.
void WriteTextReport(const Comparison& comparison, std::ostream& out);

// One row per change (a section with several kinds of change has one row
// per kind; a renumbering shows only as the old number beside the new),
// RFC 4180: every field quoted, CRLF line ends, header first.
void WriteCsvReport(const Comparison& comparison, std::ostream& out);

// A page of its own, styled by `site_css` (the published site's style
// sheet, written into the page) or by a small sheet of its own when that is
// empty.
void WriteHtmlReport(const Comparison& comparison, std::ostream& out, const std::string& site_css = "");

// Where a section of a document is published ("SRD.html#SRD_3.1"); "" for
// none.
using SectionHref = std::function<std::string(int document, std::string_view number)>;

// The report as a DocBook XML 4.5 article titled `title`, for the published
// site: a summary table, a table of changes per document with the changed
// words marked (phrases of role "deleted" and "inserted"), and the trace
// impact; section numbers link where `href` gives a place.
std::string DocbookReport(const Comparison& comparison, const std::string& title, const SectionHref& href);

}  // namespace rurirud
