#include "docgen/sections.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "docgen/text_conversion.h"

namespace rurirud {

namespace {

constexpr int kRequirements = 8;
constexpr int kDesign = 9;
constexpr int kVerification = 10;
constexpr int kSummary = 13;


void ClearNumbers(DataItem& item) {
  for (int j = 0; j < kDocumentCount; ++j) {
    item.section_numbers[j].clear();
    item.section_depths[j] = 0;
  }
}

}  // namespace

void NumberSections(DataItem& parent) { NumberSections(parent, nullptr); }

void NumberSections(DataItem& parent, std::vector<SectionIndexEntry>* index) {
  // One frame per item on the path from `parent` down. For every document
  // the numbers handed out directly below one numbered item (or the top)
  // are always 1, 2, ... M without a gap, because every list that numbers
  // below it takes the smallest number not yet used there; so a count per
  // frame stands for the set of numbers used, and no number is looked up.
  // The walk also visits the subtrees that get no numbers (front matter,
  // figures), to clear numbers left from an earlier build and to index them.
  struct Frame {
    DataItem* next_child;
    size_t owner;                               // index entry of this item, or SIZE_MAX
    bool numbered;                              // children get numbers
    DataItem* item;
    std::array<int, kDocumentCount> given{};    // numbers handed out below this item
    std::array<int, kDocumentCount> nearest{};  // frame of the nearest numbered ancestor of the children
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{parent.child, SIZE_MAX, true, &parent});
  std::string number;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    DataItem* child = frame.next_child;
    if (child == nullptr) {
      if (index != nullptr && frame.owner != SIZE_MAX) (*index)[frame.owner].end = static_cast<uint32_t>(index->size());
      stack.pop_back();
      continue;
    }
    frame.next_child = child->next;
    ClearNumbers(*child);
    const bool figure = child->type == "Figure";
    size_t owner = SIZE_MAX;
    if (index != nullptr) {
      SectionIndexEntry entry{child, 0, 0, figure, child->type.compare(0, 3, "TBD") == 0};
      for (int j = 0; j < kDocumentCount; ++j) {
        if (child->documents[j]) entry.documents = static_cast<uint16_t>(entry.documents | (1u << j));
      }
      owner = index->size();
      index->push_back(entry);
    }
    Frame below{child->child, owner, false, child};
    if (frame.numbered && !figure && child->type != "Project_Overall_Information") {
      below.numbered = true;
      const int child_frame = static_cast<int>(stack.size());
      for (int j = 0; j < kDocumentCount; ++j) {
        below.nearest[j] = frame.nearest[j];
        if (!child->documents[j]) continue;
        Frame& ancestor = stack[static_cast<size_t>(frame.nearest[j])];
        const int counter = ++ancestor.given[j];
        if (frame.nearest[j] == 0) {
          number = std::to_string(counter);
          child->section_depths[j] = 1;
        } else {
          number = ancestor.item->section_numbers[j];
          number += '.';
          number += std::to_string(counter);
          child->section_depths[j] = ancestor.item->section_depths[j] + 1;
        }
        child->section_numbers[j] = number;
        below.nearest[j] = child_frame;
      }
    }
    if (child->child != nullptr) {
      stack.push_back(below);
    } else if (index != nullptr) {
      (*index)[owner].end = static_cast<uint32_t>(index->size());
    }
  }
}

std::vector<SectionIndexEntry> BuildSectionIndex(const DataItem& parent) {
  std::vector<SectionIndexEntry> index;
  struct Level {
    const DataItem* next;
    size_t owner;  // entry whose subtree this level is, or SIZE_MAX at the top
  };
  std::vector<Level> stack{{parent.child, SIZE_MAX}};
  while (!stack.empty()) {
    Level& level = stack.back();
    const DataItem* item = level.next;
    if (item == nullptr) {
      if (level.owner != SIZE_MAX) index[level.owner].end = static_cast<uint32_t>(index.size());
      stack.pop_back();
      continue;
    }
    level.next = item->next;
    SectionIndexEntry entry{item, 0, 0, item->type == "Figure", item->type.compare(0, 3, "TBD") == 0};
    for (int j = 0; j < kDocumentCount; ++j) {
      if (item->documents[j]) entry.documents = static_cast<uint16_t>(entry.documents | (1u << j));
    }
    index.push_back(entry);
    stack.push_back(Level{item->child, index.size() - 1});
  }
  return index;
}

bool TraceText(std::string_view text, std::string_view& trace) {
  size_t open = text.find("<trace>");
  if (open == std::string_view::npos) return false;
  size_t close = text.find("</trace>", open + 7);
  if (close == std::string_view::npos) return false;
  trace = text.substr(open + 7, close - open - 7);
  return true;
}

namespace {

struct Labels {
  const char* requirements;
  const char* design;
  const char* verification;
  const char* summary;
  const char* merged;
};

constexpr Labels kDo178bLabels{"SRD", "SDD", "SVCP", "SAS", "SRD/SDD"};
constexpr Labels kDo254Labels{"HRD", "HDRD", "HTPR", "HAS", "HRD/HDRD"};

// One line of a traceability note.
struct NoteLine {
  enum Kind { SectionToSection, SectionToTrace, TraceToSection } kind;
  const char* from_label;
  const std::string* from_number;
  const char* to_label;
  const std::string* to_number;
};

void WriteNoteLine(OutputFile& out, const NoteLine& line, std::string_view trace, const OutputFormat& format) {
  out.Write("<para>");
  switch (line.kind) {
    case NoteLine::SectionToSection:
      out.Write(line.from_label);
      out.Write(" section ");
      WriteInlineText(out, *line.from_number, format);
      out.Write(" &rarr; ");
      out.Write(line.to_label);
      out.Write(" section ");
      WriteInlineText(out, *line.to_number, format);
      out.Write(".</para>");
      break;
    case NoteLine::SectionToTrace:
      out.Write(line.from_label);
      out.Write(" section ");
      WriteInlineText(out, *line.from_number, format);
      out.Write(" &rarr; ");
      WriteInlineText(out, trace, format);
      out.Write(".</para>");
      break;
    case NoteLine::TraceToSection:
      WriteInlineText(out, trace, format);
      out.Write(" &rarr; ");
      out.Write(line.to_label);
      out.Write(" section ");
      WriteInlineText(out, *line.to_number, format);
      out.Write("</para>");
      break;
  }
}

void WriteTraceabilityNote(OutputFile& out, int indent, int j, const DataItem& item, const GenerationContext& context) {
  if (j != kRequirements && j != kDesign && j != kVerification && j != kSummary) return;
  const AppSettings& settings = context.settings;
  const bool combine = settings.combine_srd_sdd;
  const bool forward = !settings.no_forward_trace;
  const bool do254 = settings.do254_mode;
  const Labels& label = do254 ? kDo254Labels : kDo178bLabels;
  const bool R = item.documents[kRequirements] != 0;
  const bool D = item.documents[kDesign] != 0;
  const bool V = item.documents[kVerification] != 0;
  const bool A = item.documents[kSummary] != 0;
  const std::string& n8 = item.section_numbers[kRequirements];
  const std::string& n9 = item.section_numbers[kDesign];
  const std::string& n10 = item.section_numbers[kVerification];
  const std::string& n13 = item.section_numbers[kSummary];
  std::string_view trace;
  const bool has_trace = TraceText(item.text, trace);
  const bool merged_document = combine && (j == kRequirements || (do254 && j == kDesign));

  std::vector<NoteLine> lines;
  auto add = [&lines](NoteLine::Kind kind, const char* from, const std::string& from_number, const char* to,
                      const std::string& to_number) {
    lines.push_back(NoteLine{kind, from, &from_number, to, &to_number});
  };

  // Test-case line.
  if (j == kVerification && item.type == "TBD_Test_Case" && has_trace && forward) {
    add(NoteLine::SectionToTrace, label.verification, n10, nullptr, n10);
  }
  // Verification line.
  if (V) {
    if (j == kVerification) {
      if (D || (combine && R)) {
        add(NoteLine::SectionToSection, combine ? label.merged : label.design, n9, label.verification, n10);
      } else if (R) {
        add(NoteLine::SectionToSection, label.requirements, n8, label.verification, n10);
      } else if (A && forward) {
        add(NoteLine::SectionToSection, label.summary, n13, label.verification, n10);
      }
    } else if (merged_document) {
      if (forward) add(NoteLine::SectionToSection, label.merged, n9, label.verification, n10);
    } else if (j == kRequirements && !combine) {
      if (forward) add(NoteLine::SectionToSection, label.requirements, n8, label.verification, n10);
    } else if (j == kDesign && !combine) {
      if (forward) {
        add(NoteLine::SectionToSection, label.design, n9, label.verification, n10);
        if (has_trace && !R) add(NoteLine::SectionToTrace, label.design, n9, nullptr, n9);
      }
    } else if (j == kSummary) {
      if (!R && !D) add(NoteLine::SectionToSection, label.summary, n13, label.verification, n10);
    }
  }
  // Requirements-design line.
  const bool both = combine ? (R || D) : (R && D);
  if (both) {
    bool write = false;
    if (!combine) write = j == kDesign || (j == kRequirements && forward);
    else if (do254) write = j == kRequirements || j == kDesign;
    if (write) add(NoteLine::SectionToSection, label.requirements, n8, label.design, n9);
  }
  // Trace line.
  if (both && has_trace && (j == kRequirements || (combine && do254 && j == kDesign))) {
    add(NoteLine::TraceToSection, nullptr, n8, label.requirements, n8);
  }

  if (lines.empty()) return;
  out.Spaces(indent + 1);
  out.Write("<note><title>Traceability</title>");
  for (const NoteLine& line : lines) WriteNoteLine(out, line, trace, context.format);
  out.Write("</note>\n");
}

// Gives false when the line feed that ends the figure could not be written.
bool WriteFigure(OutputFile& out, int indent, const DataItem& figure, const GenerationContext& context) {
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
    WriteInlineText(out, *caption, context.format);
    out.Write("</title>");
  }
  CopyGraphic(*file_name, context.output_directory);
  out.Write("<graphic fileref=\"");
  WriteAttributeValue(out, *file_name);
  out.Write("\" align=\"center\"></graphic>");
  if (captioned) out.Write("</figure>");
  return out.Write("\n");
}

}  // namespace

int WriteSections(OutputFile& out, int indent, int document, const DataItem& parent, const GenerationContext& context) {
  return WriteSections(out, indent, document, BuildSectionIndex(parent), context);
}

int WriteSections(OutputFile& out, int indent, int document, const std::vector<SectionIndexEntry>& index,
                  const GenerationContext& context) {
  const bool combine = context.settings.combine_srd_sdd;
  const bool notes = !context.settings.no_trace;
  // With the merged document, the requirements and the design document take each other's items.
  unsigned mask = 1u << document;
  if (combine && document == kRequirements) mask |= 1u << kDesign;
  if (combine && document == kDesign) mask |= 1u << kRequirements;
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
  for (uint32_t i = 0; i < count;) {
    while (!open.empty() && i >= open.back().end) close_section();
    const SectionIndexEntry& entry = index[i];
    if ((entry.documents & mask) == 0) {
      ++i;  // its children stand where it would have stood
      continue;
    }
    const int at = indent + static_cast<int>(open.size());
    if (entry.figure) {
      if (!WriteFigure(out, at, *entry.item, context)) return 3;
      i = entry.end;
      continue;
    }
    const DataItem& item = *entry.item;
    out.Spaces(at);
    out.Write("<section>\n");
    out.Spaces(at + 1);
    out.Write("<title>");
    WriteInlineText(out, item.title, context.format);
    out.Write("</title>\n");
    const unsigned long long body_start = out.written();
    if (notes && entry.traceable) WriteTraceabilityNote(out, at, document, item, context);
    ConvertItemText(out, at, item.text, context);
    open.push_back(Open{entry.end, body_start});
    ++i;
  }
  while (!open.empty()) close_section();
  return 0;
}

}  // namespace rurirud
