// The traceability note of an item: the lines that link its sections in the
// requirements, design, verification and accomplishment documents.
#pragma once

#include <cstdint>
#include <string_view>

#include "dataset/data_item.h"
#include "docgen/generation_context.h"
#include "docgen/generation_report.h"
#include "docgen/output_file.h"

namespace rurirud {

// The text between the first "<trace>" and the first "</trace>" after it;
// false when the item text has no complete trace block.
bool TraceText(std::string_view text, std::string_view& trace);

// Writes the note of a traceable item for document `document` at indent + 1,
// when it gets at least one line. With `written` given (and the context's
// addressing set) every "LABEL section NUMBER" of a section that was written
// becomes a link to it: a link inside the document, a ulink to another one;
// with the label trace too, so does each label of the item's trace text that
// another item carries, linked to that item's section.
// With the context's label trace, the note ends with the up and down trace
// of the item, which stands at `position` of the build's section index.
void WriteTraceabilityNote(OutputFile& out, int indent, int document, const DataItem& item,
                           const GenerationContext& context, WrittenDocument* written = nullptr, uint32_t position = 0);

}  // namespace rurirud
