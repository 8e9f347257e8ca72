// The elements the DocBook 3.1 DTD declares EMPTY, which blocks written in SGML leave without an end tag.
#pragma once

#include <string_view>

namespace rurirud {

// The name as the list holds it when `name` is one of those elements, else "".
std::string_view SgmlEmptyElement(std::string_view name);

}  // namespace rurirud
