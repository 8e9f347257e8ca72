// The section references of traceability notes: "LABEL section NUMBER", as text or as a link to the section.
#pragma once

#include <string>
#include <string_view>

#include "docgen/generation_context.h"
#include "docgen/generation_report.h"
#include "docgen/output_file.h"
#include "docgen/section_ids.h"

namespace rurirud {

// A section a note line names: the label it prints, the number, and the
// document whose file holds that section.
struct Reference {
  const char* label;
  const std::string* number;
  int document;
};

// How the references of one document's notes become links; absent when they stay text.
struct NoteLinks {
  const SectionAddressing& addressing;
  int document;  // the document the note stands in
  WrittenDocument& written;
};

// What follows a reference inside its link, such as " [SR2]": written as it
// is, so it must be valid markup.
struct ReferenceTail {
  // Empty texts, never null ones: writing them copies nothing from nowhere.
  std::string_view open = "", label = "", close = "";
};
void WriteTail(OutputFile& out, const ReferenceTail& tail);

// Writes "LABEL section NUMBER" and then `tail`, as a link to the section
// when `links` is given and there is one to go to: a link inside the
// document, a ulink to another one.
void WriteReference(OutputFile& out, const Reference& reference, NoteLinks* links, const ReferenceTail& tail = {});

// Writes `text` (valid markup) as a link to the section `reference` names;
// false, with nothing written, when there is none to go to.
bool WriteSectionLink(OutputFile& out, const Reference& reference, NoteLinks& links, std::string_view text);

}  // namespace rurirud
