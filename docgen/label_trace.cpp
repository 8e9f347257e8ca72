// The "Traces to" and "Traced by" lines of traceability notes, from the trace graph.
#include "docgen/label_trace.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "docgen/document_set.h"
#include "docgen/prefetch.h"
#include "docgen/section_ids.h"
#include "docgen/text_conversion.h"
#include "trace/trace_text.h"

namespace rurirud {

namespace {

// The documents in which an item is looked for, in this order: those with
// traceability notes first, the requirements before the design, the design
// before the verification; then the others by index.
constexpr int kPlaceOrder[kDocumentCount] = {
    kRequirements,      kDesign,
    kVerification,      kSummary,
    kCertificationPlan, kDevelopmentPlan,
    kVerificationPlan,  kConfigurationManagementPlan,
    kAssurancePlan,     kRequirementsStandards,
    kDesignStandards,   kCodeStandards,
    kEnvironmentIndex,  kConfigurationIndex,
};

// The rendered lines as they are written: each name that needs the
// conversion of a document's writer leaves the item to be written with it.
struct TextOut {
  std::string& text;
  bool complete = true;
  bool Write(std::string_view bytes) {
    if (!bytes.empty()) text.append(bytes.data(), bytes.size());
    return true;
  }
};

template <typename Out>
constexpr bool kToFile = std::is_same_v<Out, OutputFile>;

// A name as plain text: markup characters as references, the others as text conversion writes them.
template <typename Out>
void WriteName(Out& out, std::string_view name, const OutputFormat* format) {
  // Most names (system requirements, file names) are plain ASCII: written at once.
  const bool plain = std::all_of(name.begin(), name.end(),
                                 [](char c) { return c > ' ' && c < 0x7F && c != '&' && c != '<' && c != '>'; });
  if (plain) {
    out.Write(name);
    return;
  }
  if constexpr (kToFile<Out>) {
    for (size_t pos = 0; pos < name.size();) {
      const char c = name[pos];
      if (c == '&' || c == '<' || c == '>') {
        out.Write(c == '&' ? "&#38;" : c == '<' ? "&#60;" : "&#62;");
        ++pos;
      } else {
        pos += static_cast<size_t>(WriteCharacter(out, name, pos, *format));
      }
    }
  } else {
    out.complete = false;
  }
}

// "LABEL section NUMBER" and the tail, a link when `links` says so (files only).
template <typename Out>
void WriteSection(Out& out, const Reference& reference, NoteLinks* links, const ReferenceTail& tail) {
  if constexpr (kToFile<Out>) {
    WriteReference(out, reference, links, tail);
  } else {
    out.Write(reference.label);
    out.Write(" section ");
    out.Write(*reference.number);
    out.Write(tail.open);
    out.Write(tail.label);
    out.Write(tail.close);
  }
}

}  // namespace

LabelTrace::LabelTrace(const std::vector<SectionIndexEntry>& sections, const AppSettings& settings)
    : sections_(sections) {
  for (int d = 0; d < kDocumentCount; ++d) {
    if (!DocumentNamesFor(d, settings).written) continue;
    members_[d] = DocumentMembers(d, settings);
    shown_[d] = ShownNumberings(d, settings);
  }
  FindPlaces();
}

void LabelTrace::Link(const TraceGraph& graph, bool render) {
  // The two walks of the same tree, checked once so that positions can stand for items.
  bool aligned = graph.ItemCount() == sections_.size() + 1;
  for (size_t k = 0; aligned && k < sections_.size(); ++k)
    aligned = &graph.Item(static_cast<int>(k + 1)) == sections_[k].item;
  if (!aligned) return;
  graph_ = &graph;
  facts_.resize(graph.ItemCount());
  NoteFacts();
  if (!active_) return;
  listed_in_.assign(graph.ItemCount(), 0);
  NoteFirstLabels();
  if (render) Render();
}

void LabelTrace::Render() {
  const unsigned note_documents = (1u << kRequirements) | (1u << kDesign) | (1u << kVerification) | (1u << kSummary);
  rendered_.assign(graph_->ItemCount(), RenderedLines{kNotRendered, 0, 0});
  TextOut out{rendered_text_};
  for (size_t position = 0; position < sections_.size(); ++position) {
    const NodeFacts& facts = facts_[position + 1];
    if ((!facts.up && !facts.down) || (sections_[position].documents & note_documents) == 0) continue;
    // Offsets of 32 bits: an item beyond them is written with its note.
    if (rendered_text_.size() > UINT32_MAX / 2) break;
    const int item = static_cast<int>(position) + 1;
    const size_t begin = rendered_text_.size();
    out.complete = true;
    if (facts.up) WriteUp(out, item, nullptr, nullptr);
    const size_t middle = rendered_text_.size();
    if (facts.down) WriteDown(out, item, nullptr, nullptr);
    if (!out.complete) {
      rendered_text_.resize(begin);
      continue;
    }
    rendered_[static_cast<size_t>(item)] = RenderedLines{static_cast<uint32_t>(begin), static_cast<uint32_t>(middle),
                                                         static_cast<uint32_t>(rendered_text_.size())};
  }
}

void LabelTrace::NoteFacts() {
  const int count = static_cast<int>(graph_->ItemCount());
  // Each reference and each name once, so that a label carried or named by
  // many items costs what its lists hold, not their product.
  for (int item = 1; item < count; ++item) {
    for (const TraceReference& reference : graph_->References(item)) {
      const IndexRun<int> carriers = graph_->Carriers(reference.name);
      const bool other = carriers.size() > 1 || (carriers.size() == 1 && *carriers.begin() != item);
      if (carriers.empty() || other) facts_[static_cast<size_t>(item)].up = true;
      if (other) active_ = true;
    }
  }
  if (!active_) return;
  for (int name = 0; name < static_cast<int>(graph_->NameCount()); ++name) {
    const IndexRun<int> referrers = graph_->Referrers(name);
    if (referrers.empty()) continue;
    for (int carrier : graph_->Carriers(name)) {
      if (referrers.size() > 1 || *referrers.begin() != carrier) facts_[static_cast<size_t>(carrier)].down = true;
    }
  }
}

void LabelTrace::FindPlaces() {
  places_.resize(sections_.size() + 1);
  for (size_t position = 0; position < sections_.size(); ++position) {
    const SectionIndexEntry& entry = sections_[position];
    if (!entry.traceable) continue;
    Place& place = places_[position + 1];
    for (int d : kPlaceOrder) {
      if ((members_[d] & entry.documents) == 0) continue;
      for (const ShownNumbering& numbering : shown_[d]) {
        const std::string& number = entry.item->section_numbers[numbering.numbers];
        if (number.empty()) continue;
        place.label = numbering.label.c_str();
        place.number = number;
        place.document = d;
        break;
      }
      if (place.label != nullptr) break;
    }
  }
}

void LabelTrace::NoteFirstLabels() {
  const int count = static_cast<int>(graph_->ItemCount());
  // The labels' texts lie in the items' texts, all over the heap: those a
  // few items ahead are asked for early.
  constexpr int kAhead = 8;
  for (int item = 1; item < count; ++item) {
    if (item + kAhead < count) {
      const IndexRun<int> ahead = graph_->Labels(item + kAhead);
      if (!ahead.empty()) PrefetchBytes(graph_->Name(*ahead.begin()).data(), 1);
      PrefetchBytes(&graph_->Item(item + kAhead), kItemHead);
    }
    const IndexRun<int> labels = graph_->Labels(item);
    if (labels.empty()) continue;
    Place& place = places_[static_cast<size_t>(item)];
    place.first_label = *labels.begin();
    place.label_text = ShownLabel(item, place.first_label);
  }
}

bool LabelTrace::HasLines(uint32_t position, bool forward) const {
  if (!active_) return false;
  const NodeFacts& facts = facts_[position + 1];
  return facts.up || (forward && facts.down);
}

std::string LabelTrace::ShownLabel(int item, int name) const {
  // Line labels stand in brackets, as the author writes them; a title's identifier stands alone.
  const std::string_view label = graph_->Name(name);
  const TraceKind kind = graph_->Node(item).kind;
  if (!IsRequirement(kind) && kind != TraceKind::kDesign && TitleIdentifier(graph_->Item(item).title) == label) {
    return std::string(label);
  }
  std::string shown;
  shown.reserve(label.size() + 2);
  shown += '[';
  shown += label;
  shown += ']';
  return shown;
}

template <typename Out>
void LabelTrace::WriteNamed(Out& out, int item, int name, const OutputFormat* format, NoteLinks* links) const {
  const Place& place = places_[static_cast<size_t>(item)];
  std::string other;  // a label other than the first: rare
  ReferenceTail tail;
  if (name >= 0) {
    if (name != place.first_label) other = ShownLabel(item, name);
    tail.open = place.label == nullptr ? "" : " ";
    tail.label = name == place.first_label ? std::string_view(place.label_text) : std::string_view(other);
  }
  if (place.label != nullptr) {
    WriteSection(out, Reference{place.label, &place.number, place.document}, links, tail);
  } else if (name >= 0) {
    out.Write(tail.open);
    out.Write(tail.label);
    out.Write(tail.close);
  } else {
    // Neither in a document nor labelled: its title tells the reader what it is.
    out.Write("&#34;");
    WriteName(out, graph_->Item(item).title, format);
    out.Write("&#34;");
  }
}

template <typename Out>
void LabelTrace::WriteUp(Out& out, int item, const OutputFormat* format, NoteLinks* links) const {
  out.Write("<para>Traces to: ");
  ++stamp_;
  bool first = true;
  auto separate = [&] {
    if (!first) out.Write("; ");
    first = false;
  };
  for (const TraceReference& reference : graph_->References(item)) {
    const IndexRun<int> carriers = graph_->Carriers(reference.name);
    if (carriers.empty()) {
      // A name no item carries: a system requirement, a source file, or a label of nothing, as written.
      separate();
      if (reference.bracketed) out.Write("[");
      WriteName(out, graph_->Name(reference.name), format);
      if (reference.bracketed) out.Write("]");
      continue;
    }
    for (int carrier : carriers) {
      if (carrier == item || listed_in_[static_cast<size_t>(carrier)] == stamp_) continue;
      listed_in_[static_cast<size_t>(carrier)] = stamp_;
      separate();
      WriteNamed(out, carrier, reference.name, format, links);
    }
  }
  out.Write("</para>");
}

template <typename Out>
void LabelTrace::WriteDown(Out& out, int item, const OutputFormat* format, NoteLinks* links) const {
  // The items naming any of its labels, each once, in writing order.
  std::vector<int>& referrers = referrers_;
  referrers.clear();
  ++stamp_;
  const IndexRun<int> labels = graph_->Labels(item);
  for (int label : labels) {
    for (int referrer : graph_->Referrers(label)) {
      if (referrer == item || listed_in_[static_cast<size_t>(referrer)] == stamp_) continue;
      listed_in_[static_cast<size_t>(referrer)] = stamp_;
      referrers.push_back(referrer);
    }
  }
  // Each label's referrers come in order already.
  if (labels.size() > 1) std::sort(referrers.begin(), referrers.end());
  out.Write("<para>Traced by: ");
  bool first = true;
  for (int referrer : referrers) {
    if (!first) out.Write("; ");
    first = false;
    WriteNamed(out, referrer, places_[static_cast<size_t>(referrer)].first_label, format, links);
  }
  out.Write("</para>");
}

bool LabelTrace::CarrierSection(std::string_view name, uint32_t position, Reference& section) const {
  if (!active_) return false;
  const int index = graph_->FindName(name);
  if (index < 0) return false;
  const int self = static_cast<int>(position) + 1;
  for (int carrier : graph_->Carriers(index)) {
    const Place& place = places_[static_cast<size_t>(carrier)];
    if (carrier == self || place.label == nullptr) continue;
    section = Reference{place.label, &place.number, place.document};
    return true;
  }
  return false;
}

void LabelTrace::WriteLines(OutputFile& out, uint32_t position, bool forward, const GenerationContext& context,
                            NoteLinks* links) const {
  if (!active_) return;
  const int item = static_cast<int>(position) + 1;
  if (links == nullptr && !rendered_.empty() && rendered_[static_cast<size_t>(item)].begin != kNotRendered) {
    const RenderedLines& lines = rendered_[static_cast<size_t>(item)];
    const std::string_view text(rendered_text_);
    out.Write(text.substr(lines.begin, (forward ? lines.end : lines.middle) - lines.begin));
    return;
  }
  const NodeFacts& facts = facts_[static_cast<size_t>(item)];
  if (facts.up) WriteUp(out, item, &context.format, links);
  if (forward && facts.down) WriteDown(out, item, &context.format, links);
}

}  // namespace rurirud
