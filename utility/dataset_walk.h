// The depth-first walk over the dataset that numbers every element in the
// requirements, design and verification documents.
#pragma once

#include <libxml/tree.h>

#include "trace_options.h"

namespace rurirud::utility {

// Called for each element after it has been numbered; non-zero ends the walk.
using ElementCallback = int (*)(TraceOptions& options, xmlNode* element);

// Clears the three document blocks and the walk level before a walk.
void ClearDocumentBlocks(TraceOptions& options);

// Visits `first` and its following siblings with their subtrees in document
// order; 1 as soon as the callback fails or a document nests more than 30 deep.
int WalkDataset(TraceOptions& options, xmlNode* first, ElementCallback callback);

// Numbers `element` in `block` when it carries `attribute` (or `second`, if given).
void NumberElement(const TraceOptions& options, DocumentBlock& block, const xmlNode* element, const char* attribute,
                   const char* second);

// Callback of --display: one line per element with its section numbers.
int DisplayElement(TraceOptions& options, xmlNode* element);

}  // namespace rurirud::utility
