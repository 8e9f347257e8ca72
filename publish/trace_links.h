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

// Where the pages of the other documents are: the file name for a document
// index ("SVCP.html", "SVCP.pdf").
using DocumentFileName = std::function<std::string(int document)>;

// Every "LABEL section NUMBER" in the traceability notes of `doc` (the file
// of `document`) whose section exists (its anchor is in anchors[target
// document]) becomes a link: inside the document a DocBook link, to another
// document a ulink to file_name(target) + "#" + anchor.
TraceLinkReport LinkTraceReferences(xmlDoc* doc, int document, const std::vector<ReferenceKey>& keys,
                                    const std::vector<std::set<std::string>>& anchors,
                                    const DocumentFileName& file_name);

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
