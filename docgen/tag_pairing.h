// Pairing of the inline tags of one text while it is written: a tag without
// its partner (never closed, never opened, crossing another, or one that may
// not stand where it is) is written as text, so that every document stays
// well-formed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "docgen/output_file.h"
#include "docgen/warning_place.h"

namespace rurirud {

class InlineTagPairing {
 public:
  // An opening tag `name` at text[pos], written to `out` as markup for now.
  // Whether it has a partner is known only at its closing tag or at the end
  // of its scope, so from the first open tag on `out` holds back what is
  // written until none is open.
  void Open(OutputFile& out, size_t pos, std::string_view name);
  // A closing tag pairs only with the innermost open tag, and only if that
  // one has its name: then both are markup (gives true), and it writes the
  // closing tag. Otherwise it is text, which the caller writes.
  bool Close(OutputFile& out, size_t pos, std::string_view name);
  // A paragraph or the text `text` ends: the tags still open have no partner
  // and are rewritten as text in the held output, which then goes out.
  void EndScope(OutputFile& out, std::string_view text);
  // A tag that is text wherever it stands here (a listing in a title, one
  // inside an inline element or never closed).
  void Refuse(size_t pos, std::string_view name, bool closing);
  // Tags open at this moment.
  size_t open_count() const { return open_.size(); }

  struct Stray {
    size_t pos;
    std::string_view name;
    bool closing;
  };
  // The tags written as text, in text order (after EndScope at the end of the text).
  const std::vector<Stray>& strays();

  // One warning line per stray tag (at most a few, then their count) to
  // `diagnostics`, naming `where` (the document, section and item title).
  void Warn(Diagnostics& diagnostics, const WarningPlace& where);

 private:
  struct OpenTag {
    size_t pos;
    std::string_view name;
    unsigned long long mark;  // out.written() where its markup begins
  };
  std::vector<OpenTag> open_;
  std::vector<Stray> strays_;
  bool sorted_ = true;
  bool owns_hold_ = false;  // this pairing made `out` hold
};

}  // namespace rurirud
