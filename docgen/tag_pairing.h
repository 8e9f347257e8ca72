// Pairing of the inline tags of one text: a tag without its partner (never
// closed, never opened, crossing another, or one that may not stand where it
// is) is written as text, so that every document stays well-formed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rurirud {

class InlineTagPairing {
 public:
  // Planning: the tags in the order the writer meets them. A closing tag
  // pairs only with the innermost open tag of its name.
  void Open(size_t pos, std::string_view name);
  void Close(size_t pos, std::string_view name);
  // A paragraph or the text ends: what is still open has no partner.
  void EndScope();
  // A tag that is text wherever it stands here (a listing in a title, one
  // inside an inline element or never closed).
  void Refuse(size_t pos, std::string_view name, bool closing);
  // A tag that is markup by itself (a listing that is closed later).
  void Keep(size_t pos) { kept_.push_back(pos); }
  // Tags open at this moment of the planning.
  size_t open_count() const { return open_.size(); }

  // After planning: whether the tag at `pos` is written as markup.
  void Finish();
  bool Kept(size_t pos) const;

  struct Stray {
    size_t pos;
    std::string_view name;
    bool closing;
  };
  // The tags written as text, in text order.
  const std::vector<Stray>& strays() const { return strays_; }

  // One warning line per stray tag (at most a few, then their count) on
  // standard output, naming `where` (the document, section and item title).
  void Warn(std::string_view where) const;

 private:
  struct OpenTag {
    size_t pos;
    std::string_view name;
  };
  std::vector<OpenTag> open_;
  std::vector<size_t> kept_;
  std::vector<Stray> strays_;
};

}  // namespace rurirud
