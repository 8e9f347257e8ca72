/*
 * Builds the traceability note of one item for one document. The lines are first collected from
 * the item's document flags, its trace text and the settings, and written only afterwards, so an
 * item that gets none leaves no empty note behind. Each collected line becomes one paragraph that
 * joins two section references, or a reference and the trace text, with an arrow. The lines of the
 * label trace follow inside the same note. One optional links object is handed down to the
 * writers, and a null one makes the trace text come out as plain text.
 */
#include "docgen/trace_notes.h"

#include <optional>
#include <string>
#include <vector>

#include "dataset/data_item.h"
#include "docgen/label_trace.h"
#include "docgen/note_references.h"
#include "docgen/section_ids.h"
#include "docgen/text_conversion.h"
#include "trace/trace_text.h"

namespace rurirud {

// The result is a view into `text`, so it lasts only as long as that text does. In
// "a<trace>X</trace>" open is 1 and close is 9, which gives one character from 8, "X"; the 7 is
// the length of "<trace>". An empty block gives true with an empty view, and on false `trace` is
// left as it was.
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
  // The two kinds with a trace side read only one reference: SectionToTrace uses `from`,
  // TraceToSection uses `to`. Their callers pass the same reference twice to fill both.
  enum Kind { SectionToSection, SectionToTrace, TraceToSection } kind;
  Reference from;
  Reference to;
};

// The item's trace text, written as plain text is. In a published note each
// name in it that another item carries as a label becomes a link to that
// item's section, holding the name as the author wrote it, brackets and all.
void WriteTraceText(OutputFile& out, std::string_view trace, const GenerationContext& context, std::string_view where,
                    uint32_t position, NoteLinks* links) {
  const LabelTrace* label_trace = context.label_trace;
  auto write_text = [&](std::string_view text) {
    WriteInlineText(out, text, context.format, context.diagnostics, where);
  };
  // Inline tags pair over the whole text, which cutting it would undo: a text with markup stays text.
  if (links == nullptr || label_trace == nullptr || trace.find('<') != std::string_view::npos) {
    write_text(trace);
    return;
  }
  std::vector<TracedName> names;
  SplitTraceText(trace, names);
  // Everything before `written` is already in the output. A name that is skipped stays in the
  // pending stretch and goes out with the next plain piece.
  size_t written = 0;
  for (const TracedName& name : names) {
    Reference section{};
    if (!label_trace->CarrierSection(name.text, position, section)) continue;
    // Carried names hold label characters only: with their brackets they need no conversion.
    size_t begin = static_cast<size_t>(name.text.data() - trace.data());
    size_t end = begin + name.text.size();
    // The brackets are taken into the link, each tested on its own. In "see [AB], x" the name
    // spans 5 to 7 and grows to 4 to 8, so "see " is written first, then "[AB]", and `written`
    // becomes 8.
    if (begin > 0 && trace[begin - 1] == '[') --begin;
    if (end < trace.size() && trace[end] == ']') ++end;
    // This relies on the names coming in text order without overlap: a begin before `written`
    // would wrap the unsigned length.
    write_text(trace.substr(written, begin - written));
    const std::string_view as_written = trace.substr(begin, end - begin);
    if (!WriteSectionLink(out, section, *links, as_written)) write_text(as_written);
    written = end;
  }
  // When the last name ends the text, `written` equals its size and this piece is empty.
  write_text(trace.substr(written));
}

void WriteNoteLine(OutputFile& out, const NoteLine& line, std::string_view trace, const GenerationContext& context,
                   std::string_view where, uint32_t position, NoteLinks* links) {
  out.Write("<para>");
  switch (line.kind) {
    case NoteLine::SectionToSection:
      WriteReference(out, line.from, links);
      out.Write(" &rarr; ");
      WriteReference(out, line.to, links);
      out.Write(".</para>");
      break;
    case NoteLine::SectionToTrace:
      WriteReference(out, line.from, links);
      out.Write(" &rarr; ");
      WriteTraceText(out, trace, context, where, position, links);
      out.Write(".</para>");
      break;
    case NoteLine::TraceToSection:
      WriteTraceText(out, trace, context, where, position, links);
      out.Write(" &rarr; ");
      WriteReference(out, line.to, links);
      out.Write("</para>");
      break;
  }
}

}  // namespace

// With neither DO-254 mode nor merging, and forward trace on, an item in SRD, SDD and SVCP that
// has trace text gets SRD to SVCP, SRD to SDD and trace to SRD in the requirements document, SDD
// to SVCP and SRD to SDD in the design document, and SDD to SVCP alone in the verification
// document.
void WriteTraceabilityNote(OutputFile& out, int indent, int j, const DataItem& item, const GenerationContext& context,
                           WrittenDocument* written, uint32_t position) {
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
  // Without a complete block `trace` stays empty, which the search for '<' further down can take.
  const bool has_trace = TraceText(item.text, trace);
  const bool merged_document = combine && (j == kRequirements || (do254 && j == kDesign));

  // The sections a line can name; the merged label prints the design numbers, in the merged file.
  const Reference requirements{label.requirements, &n8, kRequirements};
  const Reference design{label.design, &n9, kDesign};
  const Reference merged{label.merged, &n9, kRequirements};
  const Reference verification{label.verification, &n10, kVerification};
  const Reference summary{label.summary, &n13, kSummary};
  std::vector<NoteLine> lines;
  auto add = [&lines](NoteLine::Kind kind, const Reference& from, const Reference& to) {
    lines.push_back(NoteLine{kind, from, to});
  };

  // Test-case line.
  if (j == kVerification && item.type == "TBD_Test_Case" && has_trace && forward) {
    add(NoteLine::SectionToTrace, verification, verification);
  }
  // Verification line.
  if (V) {
    if (j == kVerification) {
      // The nearest source wins: design before requirements, and the summary only when neither is
      // set. The first two are written even with forward trace off.
      if (D || (combine && R)) {
        add(NoteLine::SectionToSection, combine ? merged : design, verification);
      } else if (R) {
        add(NoteLine::SectionToSection, requirements, verification);
      } else if (A && forward) {
        add(NoteLine::SectionToSection, summary, verification);
      }
    } else if (merged_document) {
      if (forward) add(NoteLine::SectionToSection, merged, verification);
    } else if (j == kRequirements && !combine) {
      if (forward) add(NoteLine::SectionToSection, requirements, verification);
    } else if (j == kDesign && !combine) {
      if (forward) {
        add(NoteLine::SectionToSection, design, verification);
        // With a requirements section as well, the trace text belongs to the note in the
        // requirements document instead.
        if (has_trace && !R) add(NoteLine::SectionToTrace, design, design);
      }
    } else if (j == kSummary) {
      if (!R && !D) add(NoteLine::SectionToSection, summary, verification);
    }
  }
  // Requirements-design line.
  const bool both = combine ? (R || D) : (R && D);
  // Merged, one flag of the two is enough, so an item with only a design section still gets its
  // trace line in the merged document.
  if (both) {
    // Stays false when the documents are merged outside DO-254 mode, as both sections then share
    // one file.
    bool write = false;
    if (!combine)
      write = j == kDesign || (j == kRequirements && forward);
    else if (do254)
      write = j == kRequirements || j == kDesign;
    if (write) add(NoteLine::SectionToSection, requirements, design);
  }
  // Trace line.
  if (both && has_trace && (j == kRequirements || (combine && do254 && j == kDesign))) {
    add(NoteLine::TraceToSection, requirements, requirements);
  }

  const LabelTrace* label_trace = context.label_trace;
  const bool label_lines = label_trace != nullptr && label_trace->HasLines(position, forward);
  if (lines.empty() && !label_lines) return;
  out.Spaces(indent + 1);
  out.Write("<note><title>Traceability</title>");
  // Where a tag of the trace text written as text is, for its warning.
  const std::string where =
      trace.find('<') == std::string_view::npos ? std::string() : "the trace text of \"" + item.title + "\"";
  std::optional<NoteLinks> links;
  // Links need both the record of written sections and the addressing; `j` tells them which
  // document the note stands in.
  if (written != nullptr && context.addressing != nullptr) links.emplace(NoteLinks{*context.addressing, j, *written});
  for (const NoteLine& line : lines)
    WriteNoteLine(out, line, trace, context, where, position, links ? &*links : nullptr);
  if (label_lines) label_trace->WriteLines(out, position, forward, context, links ? &*links : nullptr);
  out.Write("</note>\n");
}

}  // namespace rurirud
