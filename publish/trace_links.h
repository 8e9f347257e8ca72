// The links generation wrote between documents, pointed at the PDF files for the PDF output.
#pragma once

#include <libxml/tree.h>

#include <set>
#include <string>

namespace rurirud::publish {

// Every ulink of `doc` that generation wrote to a section of another
// document ("SVCP.html#SVCP-5.7", with its role), whose file code is one of
// `file_codes`, goes to that named destination of the PDF file instead
// ("SVCP.pdf#dest=SVCP-5.7", which FOP makes a link into the other file).
// Gives the number of links changed.
int PointSectionLinksAtPdf(xmlDoc* doc, const std::set<std::string>& file_codes);

}  // namespace rurirud::publish
