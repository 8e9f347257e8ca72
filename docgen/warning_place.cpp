// The one way the warnings about a place in a text are given.
#include "docgen/warning_place.h"

#include "base/format.h"

namespace rurirud {

void WarnAt(Diagnostics& diagnostics, const WarningPlace& where, const std::string& what) {
  if (where.silent()) return;
  const std::string place = where.Name("a text");
  diagnostics.Line(DiagnosticKind::kWarning, Format("Warning: %s: %s", place.c_str(), what.c_str()));
}

}  // namespace rurirud
