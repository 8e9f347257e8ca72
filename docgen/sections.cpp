#include "docgen/sections.h"

#include <array>
#include <string>
#include <vector>

#include "docgen/text_conversion.h"

namespace rurirud {

namespace {

constexpr int kRequirements = 8;
constexpr int kDesign = 9;
constexpr int kVerification = 10;
constexpr int kSummary = 13;

bool HasNoSections(const DataItem& item) { return item.type == "Project_Overall_Information" || item.type == "Figure"; }

void ClearNumbers(DataItem& item) {
  for (int j = 0; j < kDocumentCount; ++j) {
    item.section_numbers[j].clear();
    item.section_depths[j] = 0;
  }
}

// Clears the numbers of a subtree that numbering does not visit, so none
// from an earlier build stays behind. Iterative: depth comes from files.
void ClearSubtreeNumbers(DataItem& top) {
  std::vector<DataItem*> pending;
  if (top.child != nullptr) pending.push_back(top.child);
  while (!pending.empty()) {
    DataItem* item = pending.back();
    pending.pop_back();
    ClearNumbers(*item);
    if (item->next != nullptr) pending.push_back(item->next);
    if (item->child != nullptr) pending.push_back(item->child);
  }
}

}  // namespace

void NumberSections(DataItem& parent) {
  // One frame per item on the path from `parent` down. For every document
  // the numbers handed out directly below one numbered item (or the top)
  // are always 1, 2, ... M without a gap, because every list that numbers
  // below it takes the smallest number not yet used there; so a count per
  // frame stands for the set of numbers used, and no number is looked up.
  struct Frame {
    DataItem* item;
    DataItem* next_child;
    std::array<int, kDocumentCount> given{};    // numbers handed out below this item
    std::array<int, kDocumentCount> nearest{};  // frame of the nearest numbered ancestor of the children
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{&parent, parent.child});
  stack.back().nearest.fill(0);
  std::string number;
  while (!stack.empty()) {
    Frame& frame = stack.back();
    DataItem* child = frame.next_child;
    if (child == nullptr) {
      stack.pop_back();
      continue;
    }
    frame.next_child = child->next;
    ClearNumbers(*child);
    if (HasNoSections(*child)) {
      ClearSubtreeNumbers(*child);
      continue;
    }
    Frame below{child, child->child};
    const int child_frame = static_cast<int>(stack.size());
    for (int j = 0; j < kDocumentCount; ++j) {
      below.nearest[j] = frame.nearest[j];
      if (!child->documents[j]) continue;
      Frame& owner = stack[static_cast<size_t>(frame.nearest[j])];
      int counter = ++owner.given[j];
      if (frame.nearest[j] == 0) {
        number = std::to_string(counter);
        child->section_depths[j] = 1;
      } else {
        number = owner.item->section_numbers[j];
        number += '.';
        number += std::to_string(counter);
        child->section_depths[j] = owner.item->section_depths[j] + 1;
      }
      child->section_numbers[j] = number;
      below.nearest[j] = child_frame;
    }
    if (child->child != nullptr) stack.push_back(below);
  }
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

bool BelongsTo(const DataItem& item, int j, bool combine) {
  if (item.documents[j]) return true;
  if (combine && j == kRequirements && item.documents[kDesign]) return true;
  if (combine && j == kDesign && item.documents[kRequirements]) return true;
  return false;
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
  const bool combine = context.settings.combine_srd_sdd;
  const bool notes = !context.settings.no_trace;
  // One frame per open level: an item whose section is open, or one that is
  // not in the document and lends its place to its children.
  struct Frame {
    const DataItem* next_child;
    int indent;                      // indent of the children
    bool section;                    // a section is open and closes after the children
    unsigned long long body_start;   // bytes written when its body began
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{parent.child, indent, false, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    const DataItem* child = frame.next_child;
    if (child == nullptr) {
      if (frame.section) {
        // DocBook allows no section that holds only its title.
        if (out.written() == frame.body_start) {
          out.Spaces(frame.indent);
          out.Write("<para>(TBD)</para>\n");
        }
        out.Spaces(frame.indent - 1);
        out.Write("</section>\n");
      }
      stack.pop_back();
      continue;
    }
    frame.next_child = child->next;
    const int at = frame.indent;
    if (!BelongsTo(*child, document, combine)) {
      if (child->child != nullptr) stack.push_back(Frame{child->child, at, false, 0});
      continue;
    }
    if (child->type == "Figure") {
      if (!WriteFigure(out, at, *child, context)) return 3;
      continue;
    }
    out.Spaces(at);
    out.Write("<section>\n");
    out.Spaces(at + 1);
    out.Write("<title>");
    WriteInlineText(out, child->title, context.format);
    out.Write("</title>\n");
    const unsigned long long body_start = out.written();
    if (notes && child->type.compare(0, 3, "TBD") == 0) WriteTraceabilityNote(out, at, document, *child, context);
    ConvertItemText(out, at, child->text, context);
    stack.push_back(Frame{child->child, at + 1, true, body_start});
  }
  return 0;
}

}  // namespace rurirud
