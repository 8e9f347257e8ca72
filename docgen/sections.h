// The sections and figures of one document.
#pragma once

#include <vector>

#include "dataset/data_item.h"
#include "docgen/generation_context.h"
#include "docgen/generation_report.h"
#include "docgen/output_file.h"
#include "docgen/section_numbering.h"
#include "docgen/trace_notes.h"

namespace rurirud {

// Writes the children of `parent` that belong to document `document` (and,
// where they do not, their children in their place) at `indent`.
// 0, or 3 when the line break after a figure could not be written.
int WriteSections(OutputFile& out, int indent, int document, const DataItem& parent, const GenerationContext& context);

// WriteSections over an index built by BuildSectionIndex or NumberSections.
// With `written` given (and the context's addressing set) every section of
// an item gets its id and label, and is recorded in `written`.
int WriteSections(OutputFile& out, int indent, int document, const std::vector<SectionIndexEntry>& index,
                  const GenerationContext& context, WrittenDocument* written = nullptr);

}  // namespace rurirud
