// Pairing of inline tags, and the warnings for those without a partner.
#include "docgen/tag_pairing.h"

#include <algorithm>
#include <cstdio>

namespace rurirud {

namespace {
// Warning lines printed for one text; the rest are counted.
constexpr size_t kMaxWarningsPerText = 10;
}  // namespace

void InlineTagPairing::Open(size_t pos, std::string_view name) { open_.push_back({pos, name}); }

void InlineTagPairing::Close(size_t pos, std::string_view name) {
  if (!open_.empty() && open_.back().name == name) {
    kept_.push_back(open_.back().pos);
    kept_.push_back(pos);
    open_.pop_back();
    return;
  }
  strays_.push_back({pos, name, true});
}

void InlineTagPairing::EndScope() {
  for (const OpenTag& tag : open_) strays_.push_back({tag.pos, tag.name, false});
  open_.clear();
}

void InlineTagPairing::Refuse(size_t pos, std::string_view name, bool closing) {
  strays_.push_back({pos, name, closing});
}

void InlineTagPairing::Finish() {
  EndScope();
  std::sort(kept_.begin(), kept_.end());
  std::sort(strays_.begin(), strays_.end(), [](const Stray& a, const Stray& b) { return a.pos < b.pos; });
}

bool InlineTagPairing::Kept(size_t pos) const { return std::binary_search(kept_.begin(), kept_.end(), pos); }

void InlineTagPairing::Warn(std::string_view where) const {
  const std::string place = where.empty() ? std::string("a text") : std::string(where);
  for (size_t i = 0; i < strays_.size() && i < kMaxWarningsPerText; ++i) {
    const Stray& s = strays_[i];
    std::printf("Warning: %s: <%s%.*s> has no partner or may not stand there; it is written as text.\n", place.c_str(),
                s.closing ? "/" : "", static_cast<int>(s.name.size()), s.name.data());
  }
  if (strays_.size() > kMaxWarningsPerText) {
    std::printf("Warning: %s: %zu more such tags are written as text.\n", place.c_str(),
                strays_.size() - kMaxWarningsPerText);
  }
}

}  // namespace rurirud
