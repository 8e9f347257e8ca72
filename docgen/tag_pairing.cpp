// Pairing of inline tags while they are written, and the warnings for those without a partner.
#include "docgen/tag_pairing.h"

#include <algorithm>

namespace rurirud {

namespace {
// Warning lines printed for one text; the rest are counted.
constexpr size_t kMaxWarningsPerText = 10;

constexpr const char kEscapedLess[] = "&#60;";
constexpr const char kEscapedGreater[] = "&#62;";
}  // namespace

void InlineTagPairing::Open(OutputFile& out, size_t pos, std::string_view name) {
  if (open_.empty()) {
    // A writer already held by someone else stays theirs to let go.
    owns_hold_ = !out.holding();
    out.Hold();
  }
  open_.push_back({pos, name, out.written()});
  out.Put('<');
  out.Write(name);
  out.Put('>');
}

bool InlineTagPairing::Close(OutputFile& out, size_t pos, std::string_view name) {
  if (open_.empty() || open_.back().name != name) {
    Refuse(pos, name, true);
    return false;
  }
  open_.pop_back();
  out.Write("</");
  out.Write(name);
  out.Put('>');
  if (open_.empty() && owns_hold_) out.Release();
  return true;
}

void InlineTagPairing::EndScope(OutputFile& out, std::string_view text) {
  if (open_.empty()) return;
  // The held output from the first tag left open on, written anew with
  // each open tag as the text it was typed as: "<", its name, ">".
  const unsigned long long first = open_.front().mark;
  const std::string held(out.HeldSince(first));
  out.CutBackTo(first);
  size_t from = 0;
  for (const OpenTag& tag : open_) {
    const size_t at = static_cast<size_t>(tag.mark - first);
    if (at <= held.size()) out.Write(std::string_view(held).substr(from, at - from));
    out.Write(kEscapedLess);
    out.Write(text.substr(tag.pos + 1, tag.name.size()));
    out.Write(kEscapedGreater);
    from = std::min(held.size(), at + tag.name.size() + 2);
    strays_.push_back({tag.pos, tag.name, false});
  }
  out.Write(std::string_view(held).substr(from));
  sorted_ = false;
  open_.clear();
  if (owns_hold_) out.Release();
}

void InlineTagPairing::Refuse(size_t pos, std::string_view name, bool closing) {
  if (!strays_.empty() && strays_.back().pos > pos) sorted_ = false;
  strays_.push_back({pos, name, closing});
}

const std::vector<InlineTagPairing::Stray>& InlineTagPairing::strays() {
  if (!sorted_) {
    std::sort(strays_.begin(), strays_.end(), [](const Stray& a, const Stray& b) { return a.pos < b.pos; });
    sorted_ = true;
  }
  return strays_;
}

void InlineTagPairing::Warn(Diagnostics& diagnostics, const WarningPlace& where) {
  const std::vector<Stray>& strays = this->strays();
  if (strays.empty() || where.silent()) return;
  for (size_t i = 0; i < strays.size() && i < kMaxWarningsPerText; ++i) {
    const Stray& s = strays[i];
    WarnAt(diagnostics, where,
           std::string("<") + (s.closing ? "/" : "") + std::string(s.name) +
               "> has no partner or may not stand there; it is written as text.");
  }
  if (strays.size() > kMaxWarningsPerText) {
    WarnAt(diagnostics, where,
           std::to_string(strays.size() - kMaxWarningsPerText) + " more such tags are written as text.");
  }
}

}  // namespace rurirud
