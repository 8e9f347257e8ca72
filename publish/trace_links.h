// Stage two, continued: references in trace notes become links to the sections they name.
#pragma once

#include <libxml/tree.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "publish/reference_keys.h"

namespace rurirud::publish {

struct TraceLinkReport {
  int linked = 0;
  std::vector<std::string> unresolved;  // the reference texts that name no existing section
};

// How a link to another document begins, for a document index: the anchor
// name is appended to it ("SVCP.html#", or "SVCP.pdf#dest=", which FOP makes
// a link to that named destination of the other PDF file).
using DocumentLinkPrefix = std::function<std::string(int document)>;

// Every "LABEL section NUMBER" in the traceability notes of `doc` (the file
// of `document`) whose section exists (its anchor is in anchors[target
// document]) becomes a link: inside the document a DocBook link, to another
// document a ulink to link_prefix(target) + anchor.
TraceLinkReport LinkTraceReferences(xmlDoc* doc, int document, const std::vector<ReferenceKey>& keys,
                                    const std::vector<std::set<std::string>>& anchors,
                                    const DocumentLinkPrefix& link_prefix);

// The references in one text, for tests and for counting: each match's
// offset, length, key and number (empty when the note printed none).
struct TraceReference {
  size_t offset;
  size_t length;
  const ReferenceKey* key;
  std::string number;
};
std::vector<TraceReference> FindTraceReferences(const std::string& text, const std::vector<ReferenceKey>& keys);

// Whether `note` is a traceability note as generation writes them.
bool IsTraceabilityNote(const xmlNode* note);

}  // namespace rurirud::publish
