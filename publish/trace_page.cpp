// The trace page: the matrices of the trace graph as DocBook, with coverage bars, gaps and chain diagrams.
#include "publish/trace_page.h"

#include <filesystem>
#include <memory>
#include <unordered_map>

#include "base/markup.h"
#include "base/utf8.h"
#include "docgen/generation_report.h"
#include "publish/coverage_bar.h"
#include "publish/trace_diagrams.h"
#include "trace/trace_graph.h"
#include "trace/trace_matrices.h"
#include "trace/trace_matrix_csv.h"

namespace rurirud::publish {

namespace {

constexpr size_t kMostPerColumn = 8;      // nodes of one kind in a diagram; the others are one "more" node
constexpr size_t kLabelLine = 26;         // characters of a title line in a diagram node
// A point is 1/72 inch, so a pixel is 72 / 96 = 0.75 points, and a picture of 600 pixels just
// fills the 450 points below.
constexpr double kPointsPerPixel = 0.75;  // dot draws at 96 pixels per inch
constexpr int kPdfWidthPoints = 450;      // the text width of a PDF page, about

// Item text as UTF-8 element content, without the control characters XML forbids.
std::string Text(const std::string& bytes) {
  std::string clean = Latin1BytesToUtf8(bytes);
  for (char& c : clean) {
    // Runs after the conversion and swaps one byte for one; the bytes of multi-byte characters are
    // 0x80 or more and stay. A carriage return becomes '?' too.
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') c = '?';
  }
  return EscapedElementText(clean);
}

// A title cut into lines of about kLabelLine characters, two at most.
std::string Wrapped(const std::string& bytes) {
  std::string title = Latin1BytesToUtf8(bytes), out, line;
  size_t lines = 1;
  // The loop runs one step past the last character, so that the end of the title closes the last
  // word just as a space does.
  for (size_t at = 0; at <= title.size(); ++at) {
    const bool end = at == title.size();
    if (!end && title[at] != ' ') {
      line += title[at];
      continue;
    }
    // Leading, doubled and trailing spaces end up here and vanish.
    if (line.empty()) continue;
    const std::string joined = out.empty() || out.back() == '\n' ? line : " " + line;
    // Counts bytes, not characters. Without a line break in `out`, rfind gives npos and the
    // unsigned subtraction wraps to out.size() + 1; with one, it gives the length of the last line
    // plus 1. Both are balanced by the + 1 on the right. "Attitude computation" has 20 bytes, and
    // " accuracy" makes 20 + 1 + 9 = 30 > 27, so "accuracy" starts the second line. A single word
    // longer than the limit is not split.
    if (!out.empty() && out.back() != '\n' && (out.size() - out.rfind('\n') + joined.size()) > kLabelLine + 1) {
      // A word that would need a third line ends the label with an ellipsis, and the rest of the
      // title is dropped.
      if (++lines > 2) return out + "\u2026";
      out += "\n" + line;
    } else {
      out += joined;
    }
    line.clear();
  }
  return out;
}

// An item's title without the identifier it begins with when that is the
// item's label (a test case's "TC-001 Accuracy"), since the label is shown beside it.
std::string TitleAfterLabel(const TraceGraph& graph, int item) {
  const std::string& title = graph.Item(item).title;
  const std::string_view label = graph.FirstLabel(item);
  if (label.empty() || title.compare(0, label.size(), label.data(), label.size()) != 0) return title;
  // For "TC-001 Accuracy" the label ends at 6 and the rest starts at 7, giving "Accuracy". When
  // the rest starts right at the label's end, as with label "TC-001" in "TC-0012 Range", the title
  // begins with a longer word and stays whole; so does a title that is nothing but the label.
  const size_t rest = title.find_first_not_of(' ', label.size());
  return rest == std::string::npos || rest == label.size() ? title : title.substr(rest);
}

// A sentence's first letter in upper case.
std::string Capitalised(std::string text) {
  // Only ASCII letters change, so a first character of several bytes is not damaged.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// Builds the ids that tie the page together: Id("trace-m", 2, "-r", 5) is "trace-m2-r5". Row and
// Gaps write ids with it and ChainOf links to them, so a changed prefix or middle part has to
// change in all of them, or links lead nowhere.
std::string Id(const char* prefix, size_t a, const char* middle = nullptr, size_t b = 0) {
  std::string id = prefix + std::to_string(a);
  if (middle != nullptr) id += middle + std::to_string(b);
  return id;
}

// One high-level requirement's chain: the diagram and, per node, the item it stands for.
struct Chain {
  int high = -1;
  ChainDiagram diagram;
  std::vector<int> node_items;  // per node: the item, or -1
};

// Writes the page in two steps: Chains gives the diagrams to draw, then Article takes the chains
// and the drawing results and can be called for each output form. The matrices are used by
// position: 0 goes from system requirements to high-level ones, 1 from high to low level, 2 from
// low level to source files, 3 from high level to test cases. Graph, matrices, settings and
// options are held by reference and must outlive the writer.
class TracePageWriter {
 public:
  TracePageWriter(const TraceGraph& graph, const TraceMatrices& all, std::vector<const SectionPlaces::Place*> places,
                  const AppSettings& settings, const TracePageOptions& options)
      : graph_(graph), all_(all), places_(std::move(places)), settings_(settings), options_(options) {
    for (size_t m = 0; m < all_.matrices.size(); ++m) {
      // Turns each matrix around, from item to row, so that ChainOf can follow an item through the
      // matrices without searching them.
      row_of_[m].assign(graph_.ItemCount(), -1);
      const std::vector<TraceMatrixRow>& rows = all_.matrices[m].rows;
      for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].item >= 0) row_of_[m][static_cast<size_t>(rows[r].item)] = static_cast<int>(r);
      }
    }
    system_row_.assign(graph_.NameCount(), -1);
    const std::vector<TraceMatrixRow>& system_rows = all_.matrices[0].rows;
    for (size_t r = 0; r < system_rows.size(); ++r) {
      // The system matrix may have a row without a name, the one Row shows as derived; it stands
      // for no system requirement and must not enter a chain.
      if (system_rows[r].name < 0) continue;
      system_row_[static_cast<size_t>(system_rows[r].name)] = static_cast<int>(r);
      // Requirements are collected in row order, so a chain shows its system requirements in the
      // order of the matrix.
      for (int item : system_rows[r].items) systems_of_[item].push_back(system_rows[r].name);
    }
  }

  std::vector<Chain> Chains() const;
  // `drawn` goes with `chains` by index and may be shorter or empty; a chain past its end is shown
  // by its links alone.
  std::string Article(const std::string& product, const std::vector<Chain>& chains,
                      const std::vector<DrawnDiagram>& drawn, const std::string& diagram_note, bool pdf) const;

 private:
  std::string ItemLink(int item, bool pdf, const std::string& id = "") const;
  std::string Coverage(bool pdf) const;
  std::string Matrix(size_t m, bool pdf) const;
  std::string Row(size_t m, size_t r, bool pdf) const;
  std::string Gaps(size_t m, bool pdf) const;
  std::string Broken(bool pdf) const;
  std::string ChainSection(size_t k, const Chain& chain, const DrawnDiagram* drawn, bool pdf) const;
  Chain ChainOf(int high, size_t number) const;

  const TraceGraph& graph_;
  const TraceMatrices& all_;
  std::vector<const SectionPlaces::Place*> places_;  // per item
  const AppSettings& settings_;
  const TracePageOptions& options_;
  std::vector<int> row_of_[kTraceMatrixCount];            // per matrix, per item: its row, or -1
  std::vector<int> system_row_;                           // per name: its row of the system matrix, or -1
  std::unordered_map<int, std::vector<int>> systems_of_;  // per high-level requirement: its system requirements
};

// The link takes the form of the output: for file code SVCP and id SVCP-5.7 it is
// "SVCP.html#SVCP-5.7" on the page and "SVCP.pdf#dest=SVCP-5.7" in the PDF. `id`, when given,
// makes the link itself a target that a diagram node can lead to.
std::string TracePageWriter::ItemLink(int item, bool pdf, const std::string& id) const {
  const SectionPlaces::Place* place = places_[static_cast<size_t>(item)];
  std::string shown = TraceItemSection(graph_, item, settings_.do254_mode);
  // Without a section number the space goes too, so the link text does not start with a blank.
  shown = Text((shown.empty() ? "" : shown + " ") + TraceItemName(graph_, item));
  const std::string title = " " + Text(TitleAfterLabel(graph_, item));
  // An item that no published section holds appears as plain text, without a link and without
  // `id`.
  if (place == nullptr) return shown + title;
  const std::string url = place->file_code + (pdf ? ".pdf#dest=" : ".html#") + place->id;
  return "<ulink url=\"" + url + "\" role=\"section\"" + (id.empty() ? "" : " id=\"" + id + "\"") + ">" + shown +
         "</ulink>" + title;
}

std::string TracePageWriter::Coverage(bool pdf) const {
  std::string out = "<section id=\"trace-coverage\"><title>Coverage</title>\n";
  for (size_t m = 0; m < all_.matrices.size(); ++m) {
    for (const TraceCoverage& coverage : all_.matrices[m].coverage) {
      // The link leads to the section that Matrix writes under the same id, so this summary works
      // as a table of contents for the matrices.
      out += "<para><link linkend=\"" + Id("trace-m", m) + "\">" + Text(Capitalised(coverage.what)) +
             "</link>: " + CoverageFigures(coverage) +
             (coverage.required ? "" : std::string(" (not asked for at level ") + options_.level + ")") + "</para>\n";
      // The bar is drawn for figures the level does not ask for as well; the flag tells
      // CoverageBar which kind it is.
      out += CoverageBar(CoveragePercent(coverage), coverage.required, pdf);
    }
  }
  return out + "</section>\n";
}

std::string TracePageWriter::Row(size_t m, size_t r, bool pdf) const {
  const TraceMatrixRow& row = all_.matrices[m].rows[r];
  // The anchor is what a chain's system requirement, source file and "more" boxes link to. It
  // carries the row's index in the matrix, the same number that row_of_ and system_row_ hold.
  std::string subject = "<anchor id=\"" + Id("trace-m", m, "-r", r) + "\"/>";
  if (row.item >= 0) {
    // A row is about an item, about a name that only trace blocks mention, or about neither, which
    // is the row of derived requirements.
    subject += ItemLink(row.item, pdf);
  } else {
    subject += row.name >= 0 ? Text(std::string(graph_.Name(row.name))) : "(derived: needs no system requirement)";
  }
  std::string partners;
  for (int item : row.items) partners += "<para>" + ItemLink(item, pdf) + "</para>";
  for (int name : row.names)
    partners += "<para><filename>" + Text(std::string(graph_.Name(name))) + "</filename></para>";
  // An entry without partners says so in words, so that a gap in the table does not look like lost
  // text.
  if (partners.empty()) partners = "<para><emphasis>none</emphasis></para>";
  return "<row><entry><para>" + subject + "</para></entry><entry>" + partners + "</entry></row>\n";
}

std::string TracePageWriter::Gaps(size_t m, bool pdf) const {
  std::string out;
  const std::vector<TraceCoverage>& coverages = all_.matrices[m].coverage;
  for (size_t c = 0; c < coverages.size(); ++c) {
    const TraceCoverage& coverage = coverages[c];
    // The id is written whether or not there are gaps, as a hole box of a diagram links to it.
    // Those boxes use number 0, the first coverage figure of the matrix.
    out += "<para id=\"" + Id("trace-m", m, "-gaps", c) + "\">" + Text(Capitalised(coverage.what)) + ": " +
           CoverageFigures(coverage);
    if (!coverage.required) out += std::string(", not asked for at level ") + options_.level;
    if (coverage.holes.empty()) {
      out += ", no gap.</para>\n";
      // Leaves before the list is opened: a DocBook itemizedlist must have at least one listitem.
      continue;
    }
    out += "; the gaps:</para>\n<itemizedlist spacing=\"compact\">\n";
    for (int hole : coverage.holes) out += "<listitem><para>" + ItemLink(hole, pdf) + "</para></listitem>\n";
    out += "</itemizedlist>\n";
  }
  return out;
}

std::string TracePageWriter::Matrix(size_t m, bool pdf) const {
  const TraceMatrix& matrix = all_.matrices[m];
  std::string out = "<section id=\"" + Id("trace-m", m) + "\"><title>" + Text(matrix.title) + "</title>\n";
  // A DocBook tbody must have at least one row, so an empty matrix becomes a sentence instead of a
  // table. Its coverage paragraphs still follow.
  if (matrix.rows.empty()) {
    out += "<para>No rows: no item of this matrix is published.</para>\n";
  } else {
    out +=
        "<informaltable frame=\"all\" role=\"trace-matrix\"><tgroup cols=\"2\">"
        "<colspec colwidth=\"1*\"/><colspec colwidth=\"1*\"/>\n<thead><row><entry>" +
        Text(matrix.subject) + "</entry><entry>" + Text(matrix.partner) + "</entry></row></thead>\n<tbody>\n";
    for (size_t r = 0; r < matrix.rows.size(); ++r) out += Row(m, r, pdf);
    out += "</tbody></tgroup></informaltable>\n";
  }
  return out + Gaps(m, pdf) + "</section>\n";
}

std::string TracePageWriter::Broken(bool pdf) const {
  // Without broken references the whole section is left out, heading included, which also avoids
  // an empty list.
  if (all_.broken.empty()) return "";
  std::string out =
      "<section id=\"trace-nothing\"><title>References to nothing</title>\n"
      "<para>These trace blocks name a label that no item carries:</para>\n<itemizedlist spacing=\"compact\">\n";
  for (const BrokenTraceReference& broken : all_.broken) {
    out += "<listitem><para>" + ItemLink(broken.item, pdf) + " names <literal>" +
           Text(std::string(graph_.Name(broken.name))) + "</literal></para></listitem>\n";
  }
  return out + "</itemizedlist></section>\n";
}

// Builds one chain from left to right: system requirements, the high-level requirement, then
// low-level ones with their source files, and test cases. `high` must have a row in matrices 1 and
// 3, and each low-level item a row in matrix 2, because the row numbers are used as indexes
// without a test for -1. `number` goes into the node ids and must be the chain's position on the
// page, which ChainSection uses for its own ids.
Chain TracePageWriter::ChainOf(int high, size_t number) const {
  Chain chain;
  chain.high = high;
  std::vector<ChainNode>& nodes = chain.diagram.nodes;
  std::vector<ChainEdge>& edges = chain.diagram.edges;
  // The only place that adds nodes: it keeps node_items as long as `nodes` and gives the index
  // that edges need.
  auto add = [&](ChainNode node, int item) {
    nodes.push_back(std::move(node));
    chain.node_items.push_back(item);
    return static_cast<int>(nodes.size() - 1);
  };
  auto item_node = [&](int item, ChainLook look) {
    const std::string label = TraceItemName(graph_, item) + "\n" + Wrapped(TitleAfterLabel(graph_, item));
    const int index = add({label, look, ""}, item);
    // The target contains the node's own index, which is known only once the node is added. The
    // fourth node of chain 2 gets "trace-chain2-n3", and ChainSection puts that id on the item's
    // link in the list below the picture.
    nodes[static_cast<size_t>(index)].target = "trace-chain" + std::to_string(number) + "-n" + std::to_string(index);
    return index;
  };
  auto hole = [&](const std::string& what, size_t m) {
    // A hole stands for no item, hence -1, which keeps it out of the list of links; a click on it
    // leads to the gaps paragraph of matrix `m`.
    return add({"no " + what, ChainLook::kHole, Id("trace-m", m, "-gaps", 0)}, -1);
  };
  auto more = [&](size_t shown, size_t total, const std::string& target) {
    // With 8 of 12 shown the box reads "and 4 more" and leads to the matrix row that lists them
    // all.
    return add({"and " + std::to_string(total - shown) + " more", ChainLook::kMore, target}, -1);
  };
  // Must be the first node added: ChainSection takes node 0 as the chain's own requirement and
  // gives it no role word.
  const int top = item_node(high, ChainLook::kHigh);
  const auto systems = systems_of_.find(high);
  if (systems != systems_of_.end()) {
    for (size_t k = 0; k < systems->second.size() && k < kMostPerColumn; ++k) {
      const int name = systems->second[k];
      // system_row_ cannot be -1 here, since the constructor fills it in the same pass that adds
      // the name to systems_of_.
      const std::string target = Id("trace-m", 0, "-r", static_cast<size_t>(system_row_[static_cast<size_t>(name)]));
      // The edge points at the requirement, which puts the system requirements to its left, as the
      // diagram runs from left to right.
      edges.push_back({add({std::string(graph_.Name(name)), ChainLook::kSystem, target}, -1), top, false});
    }
  } else if (!graph_.Node(high).derived) {
    // A derived requirement needs no system requirement, so it gets neither a box nor a hole on
    // this side.
    edges.push_back({hole("system requirement", 0), top, false});
  }
  const size_t high_row = static_cast<size_t>(row_of_[1][static_cast<size_t>(high)]);
  const TraceMatrixRow& lows = all_.matrices[1].rows[high_row];
  for (size_t k = 0; k < lows.items.size() && k < kMostPerColumn; ++k) {
    const int low = lows.items[k];
    const int node = item_node(low, ChainLook::kLow);
    edges.push_back({top, node, false});
    const int source_row = row_of_[2][static_cast<size_t>(low)];
    const TraceMatrixRow& sources = all_.matrices[2].rows[static_cast<size_t>(source_row)];
    const std::string source_target = Id("trace-m", 2, "-r", static_cast<size_t>(source_row));
    // The limit applies to each low-level item by itself: 8 of them with 8 files each make 64
    // source boxes in one diagram.
    for (size_t s = 0; s < sources.names.size() && s < kMostPerColumn; ++s) {
      edges.push_back(
          {node, add({std::string(graph_.Name(sources.names[s])), ChainLook::kSource, source_target}, -1), false});
    }
    if (sources.names.size() > kMostPerColumn) {
      // This box hangs on the low-level item, not on the top node, and leads to the same row of
      // matrix 2 as its source files.
      edges.push_back({node, more(kMostPerColumn, sources.names.size(), source_target), false});
    }
    // A missing source file is drawn as a gap only where the level asks for this coverage, in step
    // with what Gaps writes; otherwise the branch simply ends.
    if (sources.names.empty() && all_.matrices[2].coverage[0].required)
      edges.push_back({node, hole("source file", 2), false});
  }
  if (lows.items.size() > kMostPerColumn) {
    edges.push_back({top, more(kMostPerColumn, lows.items.size(), Id("trace-m", 1, "-r", high_row)), false});
  }
  // The same rule for low-level items: no hole where the level does not ask for the coverage.
  if (lows.items.empty() && all_.matrices[1].coverage[0].required)
    edges.push_back({top, hole(all_.low_word, 1), false});
  const size_t test_row = static_cast<size_t>(row_of_[3][static_cast<size_t>(high)]);
  const TraceMatrixRow& tests = all_.matrices[3].rows[test_row];
  for (size_t k = 0; k < tests.items.size() && k < kMostPerColumn; ++k) {
    // The edge runs from the requirement to the test case, which puts tests on the right beside
    // the low-level items; `true` draws it dashed.
    edges.push_back({top, item_node(tests.items[k], ChainLook::kTest), true});
  }
  if (tests.items.size() > kMostPerColumn) {
    edges.push_back({top, more(kMostPerColumn, tests.items.size(), Id("trace-m", 3, "-r", test_row)), true});
  }
  // Unlike the two holes above, this one does not depend on the level.
  if (tests.items.empty()) edges.push_back({top, hole("test case", 3), true});
  return chain;
}

std::vector<Chain> TracePageWriter::Chains() const {
  std::vector<Chain> chains;
  // Follows the rows of matrix 1, so when the limit cuts the list, the chains kept are the first
  // ones of that matrix.
  for (const TraceMatrixRow& row : all_.matrices[1].rows) {
    if (chains.size() == kMostChainDiagrams) break;
    // The position in the result serves both the node ids and the file name: chain 3 has
    // "chain-3.png" and ids starting with "trace-chain3".
    const size_t number = chains.size();
    chains.push_back(ChainOf(row.item, number));
    chains.back().diagram.name = "chain-" + std::to_string(number);
  }
  return chains;
}

std::string TracePageWriter::ChainSection(size_t k, const Chain& chain, const DrawnDiagram* drawn, bool pdf) const {
  const std::string id = "trace-chain" + std::to_string(k);
  std::string out = "<section id=\"" + id + "\"><title>" +
                    Text(TraceItemName(graph_, chain.high) + " " + graph_.Item(chain.high).title) + "</title>\n";
  // Three cases: a picture, a drawing that failed and is explained in its place, and no drawing at
  // all (null), where the note at the head of the section gives any reason. The list of links
  // follows in each case.
  if (drawn != nullptr && !drawn->png.empty()) {
    const std::string alt =
        "<textobject><phrase>The trace of " + Text(TraceItemName(graph_, chain.high)) + ", drawn</phrase></textobject>";
    if (pdf) {
      // Small pictures keep their natural size and wide ones shrink to the text width: 400 pixels
      // become 300 points, while 800 would be 600 and are cut to 450.
      const int points = std::min(kPdfWidthPoints, static_cast<int>(drawn->width * kPointsPerPixel));
      out += "<mediaobject><imageobject><imagedata fileref=\"" + drawn->png + "\" format=\"PNG\" contentwidth=\"" +
             std::to_string(points) + "pt\"/></imageobject>" + alt + "</mediaobject>\n";
    } else {
      // These unit names make the DocBook stylesheets write a client-side HTML image map. The
      // picture gets no contentwidth here: the rectangles are in pixels of the PNG, and scaling it
      // would move the boxes away from their links.
      out += "<mediaobject><imageobjectco><areaspec id=\"" + id + "-map\" units=\"other\" otherunits=\"imagemap\">";
      for (const MapArea& area : drawn->areas) {
        // ReadMap has already dropped areas whose node number is out of range, so the index is
        // good as long as `drawn` comes from this very chain.
        out += "<area id=\"" + id + "-a" + std::to_string(area.node) + "\" linkends=\"" +
               chain.diagram.nodes[static_cast<size_t>(area.node)].target + "\" coords=\"" + area.coords + "\"/>";
      }
      out += "</areaspec><imageobject><imagedata fileref=\"" + drawn->png +
             "\" format=\"PNG\"/></imageobject></imageobjectco>" + alt + "</mediaobject>\n";
    }
  } else if (drawn != nullptr) {
    out += "<para>No diagram: " + Text(drawn->problem) + "</para>\n";
  }
  // The items of the chain as links; the diagram's nodes lead where these lead.
  out += "<itemizedlist spacing=\"compact\">\n";
  for (size_t n = 0; n < chain.node_items.size(); ++n) {
    const int item = chain.node_items[n];
    // System requirements, source files, holes and "more" boxes have no item; their boxes lead to
    // the matrices instead.
    if (item < 0) continue;
    // Gives the link the id that the node's area in the image map refers to. Without it, a click
    // on the box would have no target.
    const std::string node_id = chain.diagram.nodes[n].target;
    const char* role = n == 0 ? "" : graph_.Node(item).kind == TraceKind::kTestCase ? "test case: " : "traced by: ";
    out += "<listitem><para>" + std::string(role) + ItemLink(item, pdf, node_id) + "</para></listitem>\n";
  }
  return out + "</itemizedlist></section>\n";
}

// Puts the parts in reading order and returns a complete DocBook document. `pdf` changes the form
// of links, bars and pictures; ids and sections are the same in both forms.
std::string TracePageWriter::Article(const std::string& product, const std::vector<Chain>& chains,
                                     const std::vector<DrawnDiagram>& drawn, const std::string& diagram_note,
                                     bool pdf) const {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V4.5//EN\" "
      "\"http://www.oasis-open.org/docbook/xml/4.5/docbookx.dtd\">\n"
      "<article>\n<articleinfo><title>" +
      (product.empty() ? std::string() : Text(product) + " ") + "Trace Matrices</title></articleinfo>\n";
  out += "<para>The trace between the items of the published documents";
  // The level is a single character added to the sentence as it stands; 0 means no level was
  // given, and the phrase is dropped.
  if (options_.level != 0) out += std::string(" that are needed at level ") + options_.level;
  out +=
      ", from the labels items carry and the names their trace blocks list. A name no item carries is a "
      "system requirement where a " +
      Text(all_.high_word) + " lists it and a source file where a " + Text(all_.low_word) +
      " lists it. Each item links to its section.</para>\n";
  out += Coverage(pdf);
  for (size_t m = 0; m < all_.matrices.size(); ++m) out += Matrix(m, pdf);
  out += Broken(pdf);
  out += "<section id=\"trace-chains\"><title>Chains</title>\n<para>Each " + Text(all_.high_word) +
         ": its system requirements, the " + Text(all_.low_word) +
         "s that trace to it with their source files, and its test cases (dashed arrows); a red dashed box marks "
         "a gap.";
  if (!diagram_note.empty()) out += " " + Text(diagram_note);
  out += "</para>\n";
  if (chains.empty()) out += "<para>No " + Text(all_.high_word) + " is published.</para>\n";
  for (size_t k = 0; k < chains.size(); ++k) {
    // A null pointer, not an empty DrawnDiagram, marks a chain that was not drawn; an empty one
    // would print "No diagram:" without a reason.
    out += ChainSection(k, chains[k], k < drawn.size() ? &drawn[k] : nullptr, pdf);
  }
  return out + "</section>\n</article>\n";
}

}  // namespace

TracePageText TracePageDocbook(const DataItem& root, const GenerationReport& report, const std::string& product,
                               const AppSettings& settings, const TracePageOptions& options,
                               const std::string& diagrams_folder) {
  const TraceGraph graph(root);
  const SectionPlaces places(report, settings);
  // Filled per item before the matrices are built, because `published` follows from it: an item
  // counts as published only when the report has a place for its section.
  std::vector<const SectionPlaces::Place*> place_of(graph.ItemCount(), nullptr);
  TraceMatrixOptions matrix_options;
  matrix_options.do254_mode = settings.do254_mode;
  matrix_options.level = options.level;
  matrix_options.published.assign(graph.ItemCount(), 0);
  // Item 0 is passed over and keeps no place, so it counts as unpublished; so does an item without
  // a home document.
  for (size_t i = 1; i < graph.ItemCount(); ++i) {
    const int home = HomeDocument(graph, static_cast<int>(i));
    if (home < 0) continue;
    // The section number is the one the item has in its home document, which is also the document
    // links will lead to.
    place_of[i] = places.Find(home, graph.Item(static_cast<int>(i)).section_numbers[static_cast<size_t>(home)]);
    matrix_options.published[i] = place_of[i] != nullptr;
  }
  const TraceMatrices all = BuildTraceMatrices(graph, matrix_options);
  // Takes over the places, which are not needed here any more, but only refers to `graph` and
  // `all`; both live until the end of this function.
  const TracePageWriter writer(graph, all, std::move(place_of), settings, options);
  const std::vector<Chain> chains = writer.Chains();
  std::vector<DrawnDiagram> drawn;
  std::string note;
  // Compares with the rows of matrix 1, from which Chains takes its items, so the note appears
  // just when the limit left some out.
  if (all.matrices[1].rows.size() > chains.size()) {
    note = "Only the first " + std::to_string(chains.size()) + " are drawn; the matrices list every one.";
  }
  const std::string missing = GraphvizMissingMessage();
  if (!missing.empty()) {
    // A missing tool does not fail the page: `drawn` stays empty, the matrices and link lists are
    // written as usual, and the note says why there are no pictures.
    note += " No diagrams: " + missing + ".";
  } else if (!diagrams_folder.empty() && !chains.empty()) {
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be made also ends as
    // a sentence in the note.
    std::filesystem::create_directories(diagrams_folder, ec);
    std::vector<ChainDiagram> diagrams;
    for (const Chain& chain : chains) diagrams.push_back(chain.diagram);
    if (ec) {
      note += " No diagrams: cannot create " + diagrams_folder + ": " + ec.message() + ".";
    } else {
      // `diagrams` was copied in the order of `chains`, so the results match the chains by index,
      // as Article expects.
      drawn = DrawDiagrams(diagrams, diagrams_folder, options.time_limit_s, options.jobs);
    }
  }
  // Both forms share one set of drawings; dot runs once per chain, not once per output.
  return {writer.Article(product, chains, drawn, note, false), writer.Article(product, chains, drawn, note, true)};
}

ExtraPageSource TracePageSource(const AppSettings& settings, const TracePageOptions& options) {
  // Settings and options are captured by value, so the function returned may be called after the
  // caller's own objects are gone.
  return [settings, options](const DocbookSet& set, const DataItem& root) {
    ExtraPage page;
    page.name = "trace";
    page.title = "Trace matrices";
    page.pdf = true;
    // The name is simply appended, so set.directory has to end with its separator. The page refers
    // to pictures by bare file name, and this folder is where they are found.
    page.graphics_folder = set.directory + "trace-diagrams";
    TracePageText text = TracePageDocbook(root, set.report, set.product, settings, options, page.graphics_folder);
    page.docbook = std::move(text.html_docbook);
    page.pdf_docbook = std::move(text.pdf_docbook);
    return std::vector<ExtraPage>{page};
  };
}

}  // namespace rurirud::publish
