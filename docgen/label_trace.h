// The up and down trace of each traceable item, read from the dataset's trace graph, as the last lines of its
// traceability note: "Traces to: SRD section 6.2 [SR2]; FQ-SYS-011" and "Traced by: SVCP section 8.5 TC-002".
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "dataset/data_item.h"
#include "docgen/generation_context.h"
#include "docgen/note_references.h"
#include "docgen/output_file.h"
#include "interfaces/settings.h"
#include "trace/trace_graph.h"

namespace rurirud {

// Made once per build, after the numbering, since it names the sections by
// the numbers the build gave; the tree must outlive it, unchanged. Linear in
// the items and their texts.
class LabelTrace {
 public:
  LabelTrace(const DataItem& root, const AppSettings& settings);
  LabelTrace(const LabelTrace&) = delete;
  LabelTrace& operator=(const LabelTrace&) = delete;

  // Whether some trace block names a label that another item carries. A
  // dataset whose trace names none gains no line: its documents are as
  // they were before the trace graph existed.
  bool active() const { return active_; }

  // Whether `item` gets a line: it traces to something, or (with `forward`)
  // something traces to it.
  bool HasLines(const DataItem& item, bool forward) const;

  // Writes the item's "Traces to" para and, with `forward`, its "Traced by"
  // para, each when it names something. Every item is named by the section
  // that carries it and its label; with `links` that section is a link.
  void WriteLines(OutputFile& out, const DataItem& item, bool forward, const GenerationContext& context,
                  NoteLinks* links) const;

 private:
  // Where an item is named: the first written document that carries it,
  // with the label and the number its section shows there.
  struct Place {
    const char* label = nullptr;  // null: carried by no document
    const std::string* number = nullptr;
    int document = -1;
  };
  struct NodeFacts {
    bool up = false;    // names something other than its own labels
    bool down = false;  // another item names one of its labels
  };

  void FindPlaces(const AppSettings& settings);
  void NoteFacts();
  int IndexOf(const DataItem& item) const;
  // One "SRD section 6.2 [SR2]", or the label alone; `name` -1 for none.
  void WriteNamed(OutputFile& out, int item, int name, const GenerationContext& context, NoteLinks* links) const;
  void WriteUp(OutputFile& out, int item, const GenerationContext& context, NoteLinks* links) const;
  void WriteDown(OutputFile& out, int item, const GenerationContext& context, NoteLinks* links) const;

  TraceGraph graph_;
  std::unordered_map<const DataItem*, int> index_;  // traceable items only
  std::vector<Place> places_;                       // per graph item
  std::vector<NodeFacts> facts_;                    // per graph item
  // The labels each document's sections show, kept for the places' pointers.
  std::vector<std::vector<ShownNumbering>> shown_;
  // Per item, the stamp of the last "Traces to" line that listed it, so that
  // a line names each carrier once; the documents are written one at a time.
  mutable std::vector<unsigned> listed_in_;
  mutable unsigned stamp_ = 0;
  bool active_ = false;
};

}  // namespace rurirud
