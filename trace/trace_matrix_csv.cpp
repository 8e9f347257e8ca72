// Writing the trace matrices as CSV: one row per pair, "(none)" for a gap.
#include "trace/trace_matrix_csv.h"

#include "base/utf8.h"

namespace rurirud {

namespace {

// Writes a finished matrix as CSV text in one of three layouts, chosen by the matrix id: system
// names first, source files last, or item against item. Items pass through Columns, which takes
// their name and section from the two public helpers, and lines go out through Row, which quotes
// each cell with Field. The matrix is only read, so gaps come from its empty rows or, for the
// system matrix, from the holes of its coverage.
std::string Field(const std::string& text) {
  std::string field = "\"";
  // Bytes are converted from Latin-1 first, then quotes are doubled as CSV requires: a"b becomes
  // "a""b". Text already in UTF-8 would be encoded a second time.
  for (char c : Latin1BytesToUtf8(text)) field += c == '"' ? std::string("\"\"") : std::string(1, c);
  return field + "\"";
}

void Row(std::string& out, std::initializer_list<std::string> fields) {
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) out += ',';
    out += Field(field);
    first = false;
  }
  out += '\n';
}

// Name, section and title: the three columns of an item.
struct ItemColumns {
  std::string name, section, title;
};

ItemColumns Columns(const TraceGraph& graph, int item, bool do254_mode) {
  // Stands before the graph lookups because -1 is no index; it yields the cells of a gap.
  if (item < 0) return {"(none)", "", ""};
  return {TraceItemName(graph, item), TraceItemSection(graph, item, do254_mode), graph.Item(item).title};
}

}  // namespace

std::string TraceItemName(const TraceGraph& graph, int item) {
  const std::string_view label = graph.FirstLabel(item);
  if (label.empty()) return "(no label)";
  const TraceKind kind = graph.Node(item).kind;
  // Requirements and design elements show their label in brackets, other kinds bare.
  const bool line_label = IsRequirement(kind) || kind == TraceKind::kDesign;
  return line_label ? "[" + std::string(label) + "]" : std::string(label);
}

std::string TraceItemSection(const TraceGraph& graph, int item, bool do254_mode) {
  const int document = HomeDocument(graph, item);
  if (document < 0) return "";
  const DocumentKind& kind = kDocumentKinds[static_cast<size_t>(document)];
  return std::string(do254_mode ? kind.do254_code : kind.do178b_code) + " " +
         graph.Item(item).section_numbers[static_cast<size_t>(document)].str();
}

std::string TraceMatrixCsv(const TraceGraph& graph, const TraceMatrix& matrix, bool do254_mode) {
  std::string out;
  const std::string section = "Section", title = "Title";
  if (matrix.id == TraceMatrixId::kSystemToHigh) {
    Row(out, {matrix.subject, matrix.partner, section, title});
    for (const TraceMatrixRow& row : matrix.rows) {
      // A row without a name is the one that gathers derived requirements.
      const std::string system = row.name >= 0 ? std::string(graph.Name(row.name)) : "(derived)";
      for (int item : row.items) {
        const ItemColumns high = Columns(graph, item, do254_mode);
        Row(out, {system, high.name, high.section, high.title});
      }
    }
    // Rows here start from system requirements, so a high-level requirement that traces to none
    // has no row and is added from the holes. front() relies on the coverage SystemMatrix always
    // adds.
    for (int item : matrix.coverage.front().holes) {
      const ItemColumns high = Columns(graph, item, do254_mode);
      Row(out, {"(none)", high.name, high.section, high.title});
    }
    return out;
  }
  const ItemColumns none = Columns(graph, -1, do254_mode);
  if (matrix.id == TraceMatrixId::kLowToSource) {
    Row(out, {matrix.subject, section, title, matrix.partner});
    for (const TraceMatrixRow& row : matrix.rows) {
      const ItemColumns low = Columns(graph, row.item, do254_mode);
      // Without names the loop below writes nothing, so the gap line keeps the requirement in the
      // file. A row with three names gives three lines, repeating the requirement's cells.
      if (row.names.empty()) Row(out, {low.name, low.section, low.title, none.name});
      for (int name : row.names) Row(out, {low.name, low.section, low.title, std::string(graph.Name(name))});
    }
    return out;
  }
  Row(out, {matrix.subject, section, title, matrix.partner, section, title});
  for (const TraceMatrixRow& row : matrix.rows) {
    const ItemColumns subject = Columns(graph, row.item, do254_mode);
    // The two empty cells keep the gap line at six columns, like the header.
    if (row.items.empty()) Row(out, {subject.name, subject.section, subject.title, none.name, "", ""});
    for (int item : row.items) {
      const ItemColumns partner = Columns(graph, item, do254_mode);
      Row(out, {subject.name, subject.section, subject.title, partner.name, partner.section, partner.title});
    }
  }
  return out;
}

}  // namespace rurirud
