/*
 * Writes the bar as a one-row DocBook table. Colours and table width are given as both dbhtml and
 * dbfo instructions, so only the unit of the column widths depends on the output.
 */
#include "publish/coverage_bar.h"

namespace rurirud::publish {

std::string CoverageBar(int percent, bool required, bool pdf) {
  const char* done = required ? "#2e7d32" : "#78909c";
  const char* left = required ? "#f4c7c3" : "#e0e0e0";
  auto cell = [](const char* colour) {
    return std::string("<entry><?dbhtml bgcolor=\"") + colour + "\"?><?dbfo bgcolor=\"" + colour + "\"?>&#160;</entry>";
  };
  auto column = [pdf](int share) {
    return "<colspec colwidth=\"" + std::to_string(share) + (pdf ? "*" : "%") + "\"/>";
  };
  std::string columns, cells;
  // At the ends a single cell fills the row, so no column gets a zero or negative width: -1 and 0
  // show the uncovered colour, 100 the covered one.
  if (percent <= 0 || percent >= 100) {
    columns = column(100);
    cells = cell(percent >= 100 ? done : left);
  } else {
    // 70 gives widths 70% and 30%, or 70* and 30* for FO.
    columns = column(percent) + column(100 - percent);
    cells = cell(done) + cell(left);
  }
  const int count = percent <= 0 || percent >= 100 ? 1 : 2;
  return "<informaltable frame=\"none\" colsep=\"0\" rowsep=\"0\" role=\"coverage-bar\">"
         "<?dbhtml table-width=\"60%\"?><?dbfo table-width=\"60%\"?><tgroup cols=\"" +
         std::to_string(count) + "\">" + columns + "<tbody><row>" + cells + "</row></tbody></tgroup></informaltable>\n";
}

}  // namespace rurirud::publish
