// The forms of a comparison's report: plain text for the terminal, a
// spreadsheet of the changes, and a page for the published site.
#pragma once

#include <ostream>
#include <string>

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

// A page of its own, with the site's style sheet linked when
// `stylesheet_href` is given and a small one inside the page otherwise.
void WriteHtmlReport(const Comparison& comparison, std::ostream& out, const std::string& stylesheet_href = "");

}  // namespace rurirud
