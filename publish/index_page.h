// The index page of the site: the product, the company and the documents of the set.
#pragma once

#include <string>
#include <vector>

#include "publish/docbook_set.h"
#include "publish/dom.h"

namespace rurirud::publish {

struct IndexRow {
  const GeneratedDocument* document;
  std::string page;  // "SRD.html", or "" when it was not rendered
  std::string pdf;   // "../pdf/SRD.pdf", or ""
};

struct IndexLink {
  std::string href;
  std::string title;
};

// The columns that depend on what was published.
struct IndexColumns {
  bool pdf = true;        // PDF files were asked for
  bool left_out = false;  // a review copy without its placeholder sections
};

// A DocBook article listing the documents with title, document number,
// revision and date, linked to their pages and PDF files, then the further
// pages; in a review copy also how many sections each document leaves out.
XmlDocument BuildIndexPage(const DocbookSet& set, const std::vector<IndexRow>& rows,
                           const std::vector<IndexLink>& further_pages, const IndexColumns& columns);

}  // namespace rurirud::publish
