// Stage two: every generated document read once, its active content taken
// out, and kept on disk as it is to be rendered.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "publish/allowance.h"
#include "publish/docbook_set.h"
#include "publish/placeholder_sections.h"

namespace rurirud::publish {

struct CheckedDocument {
  std::string path;         // the checked copy; "" when the source could not be read
  std::string error;        // why it could not
  std::uintmax_t size = 0;  // the source's size, which the memory of its renderings follows
};

struct CheckedSet {
  std::vector<CheckedDocument> documents;  // in the order of DocbookSet::documents
  std::vector<std::string> warnings;       // content taken out
};

// Reads each document of `set` (on `jobs` threads, each taking its source's
// size from `memory` while it holds it), takes its active content out (and
// the sections of `left_out`, when given) and writes it as work/CODE.xml,
// which its renderings read without the DTD.
CheckedSet CheckDocuments(const DocbookSet& set, const std::string& work, unsigned jobs, Allowance& memory,
                          const LeftOutSections* left_out = nullptr);

}  // namespace rurirud::publish
