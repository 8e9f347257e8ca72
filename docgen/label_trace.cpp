// The "Traces to" and "Traced by" lines of traceability notes, from the trace graph.
#include "docgen/label_trace.h"

#include <array>

#include "docgen/document_set.h"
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

unsigned FlagsOf(const DataItem& item) {
  unsigned flags = 0;
  for (int j = 0; j < kDocumentCount; ++j) {
    if (item.documents[j] != 0) flags |= 1u << j;
  }
  return flags;
}

// A name as plain text: markup characters as references, the others as text conversion writes them.
void WriteName(OutputFile& out, std::string_view name, const OutputFormat& format) {
  for (size_t pos = 0; pos < name.size();) {
    const char c = name[pos];
    if (c == '&' || c == '<' || c == '>') {
      out.Write(c == '&' ? "&#38;" : c == '<' ? "&#60;" : "&#62;");
      ++pos;
    } else {
      pos += static_cast<size_t>(WriteCharacter(out, name, pos, format));
    }
  }
}

}  // namespace

LabelTrace::LabelTrace(const DataItem& root, const AppSettings& settings) : graph_(root) {
  places_.resize(graph_.ItemCount());
  facts_.resize(graph_.ItemCount());
  listed_in_.assign(graph_.ItemCount(), 0);
  NoteFacts();
  if (active_) FindPlaces(settings);
}

void LabelTrace::NoteFacts() {
  const int count = static_cast<int>(graph_.ItemCount());
  // Each reference and each name once, so that a label carried or named by
  // many items costs what its lists hold, not their product.
  for (int item = 1; item < count; ++item) {
    for (const TraceReference& reference : graph_.References(item)) {
      const IndexRun<int> carriers = graph_.Carriers(reference.name);
      const bool other = carriers.size() > 1 || (carriers.size() == 1 && *carriers.begin() != item);
      if (carriers.empty() || other) facts_[static_cast<size_t>(item)].up = true;
      if (other) active_ = true;
    }
  }
  if (!active_) return;
  for (int name = 0; name < static_cast<int>(graph_.NameCount()); ++name) {
    const IndexRun<int> referrers = graph_.Referrers(name);
    if (referrers.empty()) continue;
    for (int carrier : graph_.Carriers(name)) {
      if (referrers.size() > 1 || *referrers.begin() != carrier) facts_[static_cast<size_t>(carrier)].down = true;
    }
  }
}

void LabelTrace::FindPlaces(const AppSettings& settings) {
  shown_.resize(kDocumentCount);
  std::array<unsigned, kDocumentCount> members{};
  for (int d = 0; d < kDocumentCount; ++d) {
    if (!DocumentNamesFor(d, settings).written) continue;
    members[d] = DocumentMembers(d, settings);
    shown_[d] = ShownNumberings(d, settings);
  }
  index_.reserve(graph_.ItemCount());
  const int count = static_cast<int>(graph_.ItemCount());
  for (int item = 1; item < count; ++item) {
    if (graph_.Node(item).kind == TraceKind::kNotTraceable) continue;
    const DataItem& data = graph_.Item(item);
    index_.emplace(&data, item);
    const unsigned flags = FlagsOf(data);
    Place& place = places_[static_cast<size_t>(item)];
    for (int d : kPlaceOrder) {
      if ((members[d] & flags) == 0) continue;
      for (const ShownNumbering& numbering : shown_[d]) {
        const std::string& number = data.section_numbers[numbering.numbers];
        if (number.empty()) continue;
        place = Place{numbering.label.c_str(), &number, d};
        break;
      }
      if (place.label != nullptr) break;
    }
  }
}

int LabelTrace::IndexOf(const DataItem& item) const {
  auto found = index_.find(&item);
  return found == index_.end() ? -1 : found->second;
}

bool LabelTrace::HasLines(const DataItem& item, bool forward) const {
  if (!active_) return false;
  const int index = IndexOf(item);
  if (index < 0) return false;
  const NodeFacts& facts = facts_[static_cast<size_t>(index)];
  return facts.up || (forward && facts.down);
}

void LabelTrace::WriteNamed(OutputFile& out, int item, int name, const GenerationContext& context,
                            NoteLinks* links) const {
  const Place& place = places_[static_cast<size_t>(item)];
  // Line labels stand in brackets, as the author writes them; a title's identifier stands alone.
  const std::string_view label = name >= 0 ? graph_.Name(name) : std::string_view();
  const TraceKind kind = graph_.Node(item).kind;
  const bool bare =
      !IsRequirement(kind) && kind != TraceKind::kDesign && TitleIdentifier(graph_.Item(item).title) == label;
  std::string shown;
  if (!label.empty()) shown = bare ? std::string(label) : "[" + std::string(label) + "]";
  if (place.label != nullptr) {
    if (!shown.empty()) shown.insert(0, " ");
    WriteReference(out, Reference{place.label, place.number, place.document}, context, links, shown);
  } else if (!shown.empty()) {
    out.Write(shown);
  } else {
    // Neither in a document nor labelled: its title tells the reader what it is.
    out.Write("&#34;");
    WriteName(out, graph_.Item(item).title, context.format);
    out.Write("&#34;");
  }
}

void LabelTrace::WriteUp(OutputFile& out, int item, const GenerationContext& context, NoteLinks* links) const {
  out.Write("<para>Traces to: ");
  ++stamp_;
  bool first = true;
  auto separate = [&] {
    if (!first) out.Write("; ");
    first = false;
  };
  for (const TraceReference& reference : graph_.References(item)) {
    const IndexRun<int> carriers = graph_.Carriers(reference.name);
    if (carriers.empty()) {
      // A name no item carries: a system requirement, a source file, or a label of nothing, as written.
      separate();
      if (reference.bracketed) out.Write("[");
      WriteName(out, graph_.Name(reference.name), context.format);
      if (reference.bracketed) out.Write("]");
      continue;
    }
    for (int carrier : carriers) {
      if (carrier == item || listed_in_[static_cast<size_t>(carrier)] == stamp_) continue;
      listed_in_[static_cast<size_t>(carrier)] = stamp_;
      separate();
      WriteNamed(out, carrier, reference.name, context, links);
    }
  }
  out.Write("</para>");
}

void LabelTrace::WriteDown(OutputFile& out, int item, const GenerationContext& context, NoteLinks* links) const {
  out.Write("<para>Traced by: ");
  bool first = true;
  for (int referrer : graph_.TracedBy(item)) {
    if (!first) out.Write("; ");
    first = false;
    const IndexRun<int> labels = graph_.Labels(referrer);
    WriteNamed(out, referrer, labels.empty() ? -1 : *labels.begin(), context, links);
  }
  out.Write("</para>");
}

void LabelTrace::WriteLines(OutputFile& out, const DataItem& item, bool forward, const GenerationContext& context,
                            NoteLinks* links) const {
  if (!active_) return;
  const int index = IndexOf(item);
  if (index < 0) return;
  const NodeFacts& facts = facts_[static_cast<size_t>(index)];
  if (facts.up) WriteUp(out, index, context, links);
  if (forward && facts.down) WriteDown(out, index, context, links);
}

}  // namespace rurirud
