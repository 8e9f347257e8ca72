// Whether the converted markup of one DocBook block is well-formed, as the
// content of a single element, by libxml2's parser: a block that is not
// would break the document it is written into.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rurirud {

class DocBookBlockCheck {
 public:
  // An end tag the check adds after an element that SGML lets stand
  // without one (an EMPTY element of the DocBook 3.1 DTD): `offset` is
  // where, in the converted markup, the element's start tag ends;
  // `replaced` the bytes there that stand for the end tag (3 for the SGML
  // empty end tag "</>", otherwise 0).
  struct AddedEnd {
    size_t offset;
    std::string_view name;
    size_t replaced = 0;
  };

  DocBookBlockCheck();
  ~DocBookBlockCheck();
  DocBookBlockCheck(const DocBookBlockCheck&) = delete;
  DocBookBlockCheck& operator=(const DocBookBlockCheck&) = delete;

  // True when `markup`, with `added` end tags (in offset order), is
  // well-formed element content. Entity references of any name pass: the
  // names are the output DTD's concern. Otherwise problem() says why.
  bool WellFormed(std::string_view markup, const std::vector<AddedEnd>& added);

  // The parser's first complaint about the last markup that failed, with
  // its place in that markup: "line 2, column 7: Opening and ending tag
  // mismatch: emphasis line 1 and para".
  const std::string& problem() const { return problem_; }

  // Called by the parser for each complaint; keeps the first fatal one.
  void Complaint(int level, int line, int column, const char* message);

 private:
  // The markup in its wrapping, into document_.
  void Wrap(std::string_view markup, const std::vector<AddedEnd>& added);
  // The quick parse of document_ that decides.
  bool Passes();
  // The parse of a failed document_ that finds the words for problem().
  void Describe();
  bool Done(bool passed);

  void* push_parser_ = nullptr;  // xmlParserCtxtPtr, reused for every block
  void* parser_ = nullptr;       // xmlParserCtxtPtr, reused for every failed block
  std::string document_;         // the block being checked, in its wrapping
  std::string problem_;
  bool failed_ = false;
  bool describing_ = false;
};

}  // namespace rurirud
