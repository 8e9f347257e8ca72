// An item's section number in one of the documents.
#include "dataset/section_number.h"

namespace rurirud {

const std::string& SectionNumber::EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace rurirud
