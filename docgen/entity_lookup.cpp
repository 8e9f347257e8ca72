#include <algorithm>
#include <vector>

#include "docgen/entity_table.h"

namespace rurirud {

const HtmlEntity* FindHtmlEntity(uint32_t code) {
  // The table is sorted by name; an index sorted by character is built once.
  static const std::vector<const HtmlEntity*> by_code = [] {
    std::vector<const HtmlEntity*> index;
    for (const HtmlEntity& e : kHtmlEntities) index.push_back(&e);
    std::sort(index.begin(), index.end(), [](const HtmlEntity* a, const HtmlEntity* b) { return a->code < b->code; });
    return index;
  }();
  auto hit = std::lower_bound(by_code.begin(), by_code.end(), code,
                              [](const HtmlEntity* e, uint32_t c) { return e->code < c; });
  return (hit != by_code.end() && (*hit)->code == code) ? *hit : nullptr;
}

}  // namespace rurirud
