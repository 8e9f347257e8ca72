// The up and down trace of each traceable item, read from the dataset's trace graph, as the last lines of its
// traceability note: "Traces to: SRD section 6.2 [SR2]; FQ-SYS-011" and "Traced by: SVCP section 8.5 TC-002".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_item.h"
#include "docgen/generation_context.h"
#include "docgen/note_references.h"
#include "docgen/output_file.h"
#include "docgen/section_ids.h"
#include "docgen/section_numbering.h"
#include "interfaces/settings.h"
#include "trace/trace_graph.h"

namespace rurirud {

// Made once per build, after the numbering, since it names the sections by
// the numbers the build gave, from the tree's section index and then from
// the trace graph of the same tree (both in writing order); the tree, the
// index and the graph must outlive it, unchanged. Linear in the items and
// references.
class LabelTrace {
 public:
  // Finds where each traceable item is shown. It needs no graph, so it can
  // be made while the graph is.
  LabelTrace(const std::vector<SectionIndexEntry>& sections, const AppSettings& settings);
  LabelTrace(const LabelTrace&) = delete;
  LabelTrace& operator=(const LabelTrace&) = delete;

  // Reads the trace of `graph`; until then, and when the graph is not of
  // the index's tree, the trace is not active. With `render`, the lines of
  // the items that stand in documents with notes are written out here once
  // (they are the same in every document as long as they hold no links),
  // so that the documents only copy them.
  void Link(const TraceGraph& graph, bool render);

  // Whether some trace block names a label that another item carries. A
  // dataset whose trace names none gains no line: its documents are as
  // they were before the trace graph existed.
  bool active() const { return active_; }

  // Whether the item at `position` of the section index gets a line: it
  // traces to something, or (with `forward`) something traces to it.
  bool HasLines(uint32_t position, bool forward) const;

  // Writes the item's "Traces to" para and, with `forward`, its "Traced by"
  // para, each when it names something. Every item is named by the section
  // that carries it and its label; with `links` that section is a link.
  void WriteLines(OutputFile& out, uint32_t position, bool forward, const GenerationContext& context,
                  NoteLinks* links) const;

  // The section of the item that carries `name` as a label, for a link from
  // the note of the item at `position`: the first carrier in writing order
  // other than that item which a written document shows. False when none.
  bool CarrierSection(std::string_view name, uint32_t position, Reference& section) const;

 private:
  // Where an item is named: the first written document that carries it,
  // with the label and the number its section shows there, and its first
  // label. Copied together, so that writing a line reads one record per
  // item it names instead of the items and their texts.
  struct Place {
    const char* label = nullptr;  // null: carried by no document
    std::string number;
    int document = -1;
    int first_label = -1;    // name index, or -1 when it has none
    std::string label_text;  // the first label's text, as lines print it: "[SR2]", "TC-002"
  };
  struct NodeFacts {
    bool up = false;    // names something other than its own labels
    bool down = false;  // another item names one of its labels
  };

  void NoteFacts();
  void FindPlaces();
  void NoteFirstLabels();
  // "[SR2]" for a line label, "TC-002" for a title's identifier.
  std::string ShownLabel(int item, int name) const;
  void Render();
  // Written to a document's file (OutputFile) or to the rendered lines.
  // One "SRD section 6.2 [SR2]", or the label alone; `name` -1 for none.
  template <typename Out>
  void WriteNamed(Out& out, int item, int name, const OutputFormat* format, NoteLinks* links) const;
  template <typename Out>
  void WriteUp(Out& out, int item, const OutputFormat* format, NoteLinks* links) const;
  template <typename Out>
  void WriteDown(Out& out, int item, const OutputFormat* format, NoteLinks* links) const;

  // Graph item k + 1 is entry k of the section index: the root is graph item 0.
  const TraceGraph* graph_ = nullptr;
  const std::vector<SectionIndexEntry>& sections_;
  std::vector<NodeFacts> facts_;  // per graph item
  // The documents written, the items each takes and the labels its sections show.
  std::array<unsigned, kDocumentCount> members_{};
  std::array<std::vector<ShownNumbering>, kDocumentCount> shown_;
  std::vector<Place> places_;  // per graph item
  // The documents are written one at a time: the writers' marks stay.
  // Per item, the stamp of the last line that listed it, so that a line
  // names each item once.
  mutable std::vector<unsigned> listed_in_;
  mutable unsigned stamp_ = 0;
  // Scratch of the writers, kept so that a note allocates nothing.
  mutable std::vector<int> referrers_;
  // The rendered lines: per graph item its "Traces to" para in [begin,
  // middle) of the text and its "Traced by" para in [middle, end); begin
  // kNotRendered for an item written when its note is.
  struct RenderedLines {
    uint32_t begin, middle, end;
  };
  static constexpr uint32_t kNotRendered = UINT32_MAX;
  std::vector<RenderedLines> rendered_;
  std::string rendered_text_;
  bool active_ = false;
};

}  // namespace rurirud
