// Writing a note's section references as text or as links to the sections.
#include "docgen/note_references.h"

#include "docgen/text_conversion.h"

namespace rurirud {

namespace {

void WritePlainReference(OutputFile& out, const Reference& reference, const ReferenceTail& tail) {
  out.Write(reference.label);
  out.Write(" section ");
  // Numbering makes numbers of digits and dots, which need no conversion.
  out.Write(*reference.number);
  WriteTail(out, tail);
}

// The id of the section a reference names, counted as a link; empty when
// there is none to go to (the reference is then written as text).
std::string LinkedSectionId(const Reference& reference, NoteLinks& links) {
  const std::string& file_code = links.addressing.file_codes[reference.document];
  std::string id;
  if (reference.number->empty()) {
    links.written.unlinked.push_back(std::string(reference.label) + " section ");
  } else if (!file_code.empty()) {
    id = SectionId(reference.label, *reference.number);
    if (!SectionIdFits(id, links.addressing.sgml)) id.clear();
  }
  if (!id.empty()) ++links.written.links;
  return id;
}

// Opens the link to section `id` of the reference's document and gives its closing tag.
const char* OpenSectionLink(OutputFile& out, const Reference& reference, const NoteLinks& links,
                            const std::string& id) {
  const bool inside = reference.document == links.document;
  if (inside) {
    out.Write("<link linkend=\"");
    WriteAttributeValue(out, id);
  } else {
    out.Write("<ulink url=\"");
    WriteAttributeValue(out, links.addressing.file_codes[reference.document] + kSectionLinkEnding + id);
    out.Write("\" role=\"");
    out.Write(kSectionLinkRole);
  }
  out.Write("\">");
  return inside ? "</link>" : "</ulink>";
}

void WriteLinkedReference(OutputFile& out, const Reference& reference, NoteLinks& links, const ReferenceTail& tail) {
  const std::string id = LinkedSectionId(reference, links);
  if (id.empty()) return WritePlainReference(out, reference, tail);
  const char* close = OpenSectionLink(out, reference, links, id);
  WritePlainReference(out, reference, tail);
  out.Write(close);
}

}  // namespace

void WriteTail(OutputFile& out, const ReferenceTail& tail) {
  out.Write(tail.open);
  out.Write(tail.label);
  out.Write(tail.close);
}

void WriteReference(OutputFile& out, const Reference& reference, NoteLinks* links, const ReferenceTail& tail) {
  if (links == nullptr) return WritePlainReference(out, reference, tail);
  WriteLinkedReference(out, reference, *links, tail);
}

bool WriteSectionLink(OutputFile& out, const Reference& reference, NoteLinks& links, std::string_view text) {
  const std::string id = LinkedSectionId(reference, links);
  if (id.empty()) return false;
  const char* close = OpenSectionLink(out, reference, links, id);
  out.Write(text);
  out.Write(close);
  return true;
}

}  // namespace rurirud
