// Searching the dataset and moving between the items of one document, in
// the dataset's reading order, without the window.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "dataset/data_item.h"

namespace rurirud {

struct SearchSettings {
  std::string text;  // stored form (UTF-8)
  std::array<bool, kDocumentCount> documents{};
  bool all_documents = true;
  bool titles = false;
  bool descriptive_text = true;
  bool hints = false;
};

struct SearchHit {
  DataItem* item = nullptr;
  long start = 0;  // character offsets in the item's text; 0, 0 for hint and title hits
  long end = 0;
};

bool PassesDocumentFilter(const SearchSettings& settings, const DataItem& item);

// Offset of the first case-insensitive match of `needle` (already lower case)
// in `field`; nullopt for an empty field or no match.
std::optional<long> MatchInField(const std::string& field, const std::u32string& lowered_needle);

// The first hit after `shown` in reading order (its descendants, then its
// following siblings, then those of its ancestors); no wrap-around.
std::optional<SearchHit> FindInItemsAfter(DataItem& shown, const SearchSettings& settings);

// The next item after `shown` in reading order whose document flag j is set.
DataItem* NextOfDocument(DataItem& shown, int j);
// The last item before `shown` in reading order, from the root's first child on,
// whose document flag j is set.
DataItem* PreviousOfDocument(DataItem& root, DataItem& shown, int j);

}  // namespace rurirud
