// The elements the DocBook 3.1 DTD declares EMPTY, kept once for the converters that close them.
#include "docgen/sgml_empty_elements.h"

namespace rurirud {

std::string_view SgmlEmptyElement(std::string_view name) {
  static constexpr std::string_view kEmpty[] = {"anchor",  "area",        "audiodata", "beginpage", "co",
                                                "colspec", "footnoteref", "imagedata", "sbr",       "spanspec",
                                                "varargs", "videodata",   "void",      "xref"};
  for (std::string_view empty : kEmpty) {
    if (name == empty) return empty;
  }
  return {};
}

}  // namespace rurirud
