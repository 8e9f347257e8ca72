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

void WriteLinkedReference(OutputFile& out, const Reference& reference, NoteLinks& links, const ReferenceTail& tail) {
  const std::string& file_code = links.addressing.file_codes[reference.document];
  std::string id;
  if (reference.number->empty()) {
    links.written.unlinked.push_back(std::string(reference.label) + " section ");
  } else if (!file_code.empty()) {
    id = SectionId(reference.label, *reference.number);
    if (!SectionIdFits(id, links.addressing.sgml)) id.clear();
  }
  if (id.empty()) return WritePlainReference(out, reference, tail);
  ++links.written.links;
  const bool inside = reference.document == links.document;
  if (inside) {
    out.Write("<link linkend=\"");
    WriteAttributeValue(out, id);
  } else {
    out.Write("<ulink url=\"");
    WriteAttributeValue(out, file_code + kSectionLinkEnding + id);
    out.Write("\" role=\"");
    out.Write(kSectionLinkRole);
  }
  out.Write("\">");
  WritePlainReference(out, reference, tail);
  out.Write(inside ? "</link>" : "</ulink>");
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

}  // namespace rurirud
