/*
 * Walks the dataset in reading order to find a text or the items flagged for one document.
 * FindInItemsAfter lowers the search text once, filters each item by document and tries its
 * enabled fields through MatchInField, which decodes and lowers a field in the same way so that
 * both sides compare alike. Nothing is kept between calls, so continuing a search means passing
 * the last hit back as the shown item.
 */
#include "editor/rules/search_logic.h"

#include "editor/rules/item_rules_logic.h"
#include "editor/rules/text_units_logic.h"

namespace rurirud {

bool PassesDocumentFilter(const SearchSettings& settings, const DataItem& item) {
  if (settings.all_documents) return true;
  for (int i = 0; i < kDocumentCount; ++i)
    if (settings.documents[i] && item.documents[i] == 1) return true;
  return false;
}

std::optional<long> MatchInField(const std::string& field, const std::u32string& lowered_needle) {
  if (field.empty()) return std::nullopt;
  const std::u32string lowered = LowerText(DecodeStoredText(field));
  const std::size_t at = FindText(lowered, lowered_needle, 0);
  if (at == std::u32string::npos || at >= lowered.size()) return std::nullopt;
  return static_cast<long>(at);
}

std::optional<SearchHit> FindInItemsAfter(DataItem& shown, const SearchSettings& settings) {
  const std::u32string needle = LowerText(DecodeStoredText(settings.text));
  const long length = static_cast<long>(needle.size());
  for (DataItem* q = NextInReadingOrder(&shown); q != nullptr; q = NextInReadingOrder(q)) {
    if (!PassesDocumentFilter(settings, *q)) continue;
    if (settings.descriptive_text) {
      // The end comes from the needle's length: three characters found at 5 give 5 to 8. Text is
      // tried before hint and title, so an item matching in several fields reports the range.
      if (auto at = MatchInField(q->text, needle)) return SearchHit{q, *at, *at + length};
    }
    if (settings.hints && MatchInField(q->hint, needle)) return SearchHit{q, 0, 0};
    if (settings.titles && MatchInField(q->title, needle)) return SearchHit{q, 0, 0};
  }
  return std::nullopt;
}

DataItem* NextOfDocument(DataItem& shown, int j) {
  if (j < 0 || j >= kDocumentCount) return nullptr;
  for (DataItem* q = NextInReadingOrder(&shown); q != nullptr; q = NextInReadingOrder(q))
    if (q->documents[j] == 1) return q;
  return nullptr;
}

DataItem* PreviousOfDocument(DataItem& root, DataItem& shown, int j) {
  if (j < 0 || j >= kDocumentCount || &shown == &root) return nullptr;
  DataItem* last = nullptr;
  // This walk only goes forward, so it overwrites the match until it meets the shown item.
  for (DataItem* q = root.child; q != nullptr && q != &shown; q = NextInReadingOrder(q))
    if (q->documents[j] == 1) last = q;
  return last;
}

}  // namespace rurirud
