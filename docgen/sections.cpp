#include "docgen/sections.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "docgen/document_set.h"
#include "docgen/graphic_lookup.h"
#include "docgen/prefetch.h"
#include "docgen/section_ids.h"
#include "docgen/text_conversion.h"
#include "docgen/trace_notes.h"

namespace rurirud {

namespace {

// Gives false when the line feed that ends the figure could not be written.
bool WriteFigure(OutputFile& out, int indent, int document, const DataItem& figure, const GenerationContext& context) {
  const std::string* file_name = nullptr;
  const std::string* caption = nullptr;
  for (const DataItem* c = figure.child; c != nullptr; c = c->next) {
    if (c->type == "Filename") file_name = &c->text;
    if (c->type == "Caption") caption = &c->text;
  }
  if (file_name == nullptr || file_name->empty()) return true;
  const bool captioned = caption != nullptr && !caption->empty();
  if (captioned) {
    out.Spaces(indent);
    out.Write("<figure><title>");
    WriteInlineText(out, *caption, context.format, context.diagnostics, "the caption of figure " + figure.title);
    out.Write("</title>");
  }
  CopyReferencedGraphic(
      *file_name, context,
      "figure \"" + figure.title + "\" in the " + DocumentNamesFor(document, context.settings).file_code);
  out.Write("<graphic fileref=\"");
  WriteAttributeValue(out, *file_name);
  out.Write("\" align=\"center\"></graphic>");
  if (captioned) out.Write("</figure>");
  return out.Write("\n");
}

// The document, the section number and the title of an item, as the
// warnings about its text name it: PSAC section 1.2 "Scope".
std::string PlaceOf(int document, const DataItem& item, const GenerationContext& context) {
  return DocumentNamesFor(document, context.settings).file_code + " section " + item.section_numbers[document] + " \"" +
         item.title + "\"";
}

// Opens the section of `item` with its id and label, records it, and gives
// the ids that anchors inside it carry.
std::vector<SectionAnchor> OpenReportedSection(OutputFile& out, int document, const DataItem& item,
                                               const SectionAddressing& addressing, WrittenDocument& written) {
  const std::vector<ShownNumbering>& shown = addressing.shown[document];
  std::vector<SectionAnchor> anchors = AnchorsOf(item, shown, addressing.sgml);
  WrittenSection section{&item, {}, {}, {}};
  out.Write("<section");
  if (!anchors.empty()) {
    const SectionAnchor& own = anchors.front();
    section.number = own.number;
    section.label = own.number;
    // A number of the second numbering shows which one it is.
    for (size_t k = 1; k < shown.size(); ++k) {
      if (shown[k].numbers == own.numbers) section.label = shown[k].label + " " + own.number;
    }
    section.id = own.id;
    if (!section.id.empty()) {
      out.Write(" id=\"");
      WriteAttributeValue(out, section.id);
      out.Write("\"");
    }
    out.Write(" label=\"");
    WriteAttributeValue(out, section.label);
    out.Write("\"");
    anchors.erase(anchors.begin());
  }
  out.Write(">\n");
  written.sections.push_back(std::move(section));
  return anchors;
}

// The further numbers of a section, as anchors after its title.
void WriteAnchors(OutputFile& out, int indent, const std::vector<SectionAnchor>& anchors, bool sgml) {
  for (const SectionAnchor& anchor : anchors) {
    if (anchor.id.empty()) continue;
    out.Spaces(indent);
    out.Write("<anchor id=\"");
    WriteAttributeValue(out, anchor.id);
    out.Write(sgml ? "\">\n" : "\"/>\n");  // EMPTY in SGML: no end tag
  }
}

}  // namespace

int WriteSections(OutputFile& out, int indent, int document, const DataItem& parent, const GenerationContext& context) {
  return WriteSections(out, indent, document, BuildSectionIndex(parent), context);
}

int WriteSections(OutputFile& out, int indent, int document, const std::vector<SectionIndexEntry>& index,
                  const GenerationContext& context, WrittenDocument* written) {
  const bool notes = !context.settings.no_trace;
  const unsigned mask = DocumentMembers(document, context.settings);
  const SectionAddressing* addressing = written != nullptr ? context.addressing : nullptr;
  // Open sections: where each one's subtree ends, and the bytes written when its body began.
  struct Open {
    uint32_t end;
    unsigned long long body_start;
  };
  std::vector<Open> open;
  auto close_section = [&]() {
    const int at = indent + static_cast<int>(open.size()) - 1;
    // DocBook allows no section that holds only its title.
    if (out.written() == open.back().body_start) {
      out.Spaces(at + 1);
      out.Write("<para>(TBD)</para>\n");
    }
    out.Spaces(at);
    out.Write("</section>\n");
    open.pop_back();
  };
  const uint32_t count = static_cast<uint32_t>(index.size());
  if (context.checked_sections.size() < count) context.checked_sections.resize(count);
  // The items lie all over memory, and a document writes only some of them:
  // those a few entries ahead are asked for early, and the title and the
  // start of the text of those nearer, so that they are at hand when their
  // turn comes.
  constexpr uint32_t kItemsAhead = 24;
  constexpr uint32_t kTextsAhead = 8;
  constexpr size_t kTextStart = 512;
  std::vector<SectionAnchor> anchors;  // the further ids of the section being opened, when reported
  for (uint32_t i = 0; i < count;) {
    if (i + kItemsAhead < count && (index[i + kItemsAhead].documents & mask) != 0) {
      PrefetchBytes(index[i + kItemsAhead].item, kItemHead);
    }
    if (i + kTextsAhead < count && (index[i + kTextsAhead].documents & mask) != 0) {
      const DataItem& ahead = *index[i + kTextsAhead].item;
      PrefetchBytes(ahead.title.data(), 1);
      PrefetchBytes(ahead.text.data(), std::min(ahead.text.size(), kTextStart));
    }
    while (!open.empty() && i >= open.back().end) close_section();
    const SectionIndexEntry& entry = index[i];
    if ((entry.documents & mask) == 0) {
      ++i;  // its children stand where it would have stood
      continue;
    }
    const int at = indent + static_cast<int>(open.size());
    if (entry.figure) {
      if (!WriteFigure(out, at, document, *entry.item, context)) return 3;
      i = entry.end;
      continue;
    }
    const DataItem& item = *entry.item;
    out.Spaces(at);
    if (addressing == nullptr) {
      out.Write("<section>\n");
    } else {
      anchors = OpenReportedSection(out, document, item, *addressing, *written);
    }
    out.Spaces(at + 1);
    out.Write("<title>");
    // Where a tag written as text is, for its warning: named only when there is one.
    const auto place = [&] { return PlaceOf(document, item, context); };
    const WarningPlace where = WarningPlace::Made(place);
    WriteInlineText(out, item.title, context.format, context.diagnostics, where);
    out.Write("</title>\n");
    if (!anchors.empty()) WriteAnchors(out, at + 1, anchors, addressing->sgml);
    const unsigned long long body_start = out.written();
    if (notes && entry.traceable)
      WriteTraceabilityNote(out, at, document, item, context, addressing ? written : nullptr, i);
    ConvertItemText(out, at, item.text, context, where, entry.may_hold_block,
                    entry.may_hold_block ? &context.checked_sections[i] : nullptr);
    open.push_back(Open{entry.end, body_start});
    ++i;
  }
  while (!open.empty()) close_section();
  return 0;
}

}  // namespace rurirud
