// A coverage bar as DocBook that both the site's and the PDF stylesheets draw.
#pragma once

#include <string>

namespace rurirud::publish {

// A bar of `percent` (-1: nothing to count) as a table of one row with
// coloured cells: green covered, pink left to cover (grey where the level
// does not ask for the coverage); column widths as percentages for HTML
// (`pdf` false), proportions for FO.
std::string CoverageBar(int percent, bool required, bool pdf);

}  // namespace rurirud::publish
