#include "docgen/trace_notes.h"

#include <string>
#include <vector>

#include "docgen/text_conversion.h"

namespace rurirud {

namespace {

constexpr int kRequirements = 8;
constexpr int kDesign = 9;
constexpr int kVerification = 10;
constexpr int kSummary = 13;

}  // namespace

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

void WriteNoteLine(OutputFile& out, const NoteLine& line, std::string_view trace, const GenerationContext& context,
                   std::string_view where) {
  const OutputFormat& format = context.format;
  Diagnostics& diagnostics = context.diagnostics;
  out.Write("<para>");
  switch (line.kind) {
    case NoteLine::SectionToSection:
      out.Write(line.from_label);
      out.Write(" section ");
      WriteInlineText(out, *line.from_number, format, diagnostics);
      out.Write(" &rarr; ");
      out.Write(line.to_label);
      out.Write(" section ");
      WriteInlineText(out, *line.to_number, format, diagnostics);
      out.Write(".</para>");
      break;
    case NoteLine::SectionToTrace:
      out.Write(line.from_label);
      out.Write(" section ");
      WriteInlineText(out, *line.from_number, format, diagnostics);
      out.Write(" &rarr; ");
      WriteInlineText(out, trace, format, diagnostics, where);
      out.Write(".</para>");
      break;
    case NoteLine::TraceToSection:
      WriteInlineText(out, trace, format, diagnostics, where);
      out.Write(" &rarr; ");
      out.Write(line.to_label);
      out.Write(" section ");
      WriteInlineText(out, *line.to_number, format, diagnostics);
      out.Write("</para>");
      break;
  }
}

}  // namespace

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
    if (!combine)
      write = j == kDesign || (j == kRequirements && forward);
    else if (do254)
      write = j == kRequirements || j == kDesign;
    if (write) add(NoteLine::SectionToSection, label.requirements, n8, label.design, n9);
  }
  // Trace line.
  if (both && has_trace && (j == kRequirements || (combine && do254 && j == kDesign))) {
    add(NoteLine::TraceToSection, nullptr, n8, label.requirements, n8);
  }

  if (lines.empty()) return;
  out.Spaces(indent + 1);
  out.Write("<note><title>Traceability</title>");
  // Where a tag of the trace text written as text is, for its warning.
  const std::string where =
      trace.find('<') == std::string_view::npos ? std::string() : "the trace text of \"" + item.title + "\"";
  for (const NoteLine& line : lines) WriteNoteLine(out, line, trace, context, where);
  out.Write("</note>\n");
}

}  // namespace rurirud
