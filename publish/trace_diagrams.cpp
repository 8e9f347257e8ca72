// Writing chain diagrams as Graphviz sources, drawing them with dot and reading back where their nodes lie.
#include "publish/trace_diagrams.h"

#include <libxml/parser.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "publish/dom.h"
#include "publish/external_tools.h"
#include "publish/parallel.h"

namespace rurirud::publish {

namespace {

// A double-quoted Graphviz string: '"' and '\' escaped, line breaks as "\n",
// other control characters as spaces.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    // Backslashes are escaped as well as quotes, so a backslash in an item's text cannot join with
    // the character after it into a Graphviz escape.
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (c == '\n') {
      quoted += "\\n";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // The cast above keeps UTF-8 bytes from 0x80 up out of this branch; where char is signed
      // they would compare as negative and turn into spaces.
      quoted += ' ';
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

// These attributes come after the node defaults of ChainDot and override them one by one. A look
// that sets style replaces the default "filled" altogether, so it has to repeat "filled" or its
// fillcolor would not show.
const char* LookAttributes(ChainLook look) {
  switch (look) {
    case ChainLook::kSystem:
      return "fillcolor=\"#eceff1\"";
    case ChainLook::kHigh:
      return "fillcolor=\"#fff3c4\", penwidth=1.5";
    case ChainLook::kLow:
      return "fillcolor=\"#dceefb\"";
    case ChainLook::kSource:
      return "fillcolor=\"#ffffff\", fontname=\"DejaVu Sans Mono\"";
    case ChainLook::kTest:
      return "fillcolor=\"#e3f4e1\", style=\"rounded,filled\"";
    case ChainLook::kHole:
      return "fillcolor=\"#fdecea\", color=\"#c62828\", fontcolor=\"#c62828\", style=\"dashed,filled\"";
    case ChainLook::kMore:
      return "fillcolor=\"#ffffff\", style=\"dotted,filled\"";
  }
  return "";
}

// On failure `bytes` stays as it was. An empty file counts as read and gives an empty string.
bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  bytes = content.str();
  return true;
}

// The width and height a PNG file's header gives; false when it is no PNG.
bool PngSize(const std::string& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  // Signature (8 bytes), chunk length (4), chunk type (4), then width and height (4 each) make 24
  // bytes; a shorter file is refused by the read.
  unsigned char header[24];
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(kSignature, kSignature + 8, header)) return false;
  auto big_endian = [&](int at) {
    return static_cast<int>((header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]);
  };
  // PNG stores its numbers with the highest byte first: 00 00 03 20 at offset 16 is a width of
  // 800.
  width = big_endian(16);
  height = big_endian(20);
  return width > 0 && height > 0;
}

// The bounding rectangle of a list of coordinates "x1,y1,x2,y2,...".
std::string BoundingBox(const std::string& coords) {
  std::vector<long> values;
  std::stringstream in(coords);
  for (std::string number; std::getline(in, number, ',');) {
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    // One piece that does not start with a number spoils the whole list, since dropping it would
    // shift x and y values against each other.
    if (end == number.c_str()) return "";
    values.push_back(value);
  }
  // At least two points are needed, and x and y come in pairs.
  if (values.size() < 4 || values.size() % 2 != 0) return "";
  long x1 = values[0], y1 = values[1], x2 = values[0], y2 = values[1];
  // The corners may come in any order: "10,40,60,20" gives "10,20,60,40".
  for (size_t k = 0; k < values.size(); k += 2) {
    x1 = std::min(x1, values[k]);
    x2 = std::max(x2, values[k]);
    y1 = std::min(y1, values[k + 1]);
    y2 = std::max(y2, values[k + 1]);
  }
  return std::to_string(x1) + "," + std::to_string(y1) + "," + std::to_string(x2) + "," + std::to_string(y2);
}

// The areas of dot's cmapx output whose href is "#nK" of a node of the diagram.
bool ReadMap(const std::string& path, size_t nodes, std::vector<MapArea>& areas) {
  std::string text;
  if (!ReadFile(path, text)) return false;
  XmlDocument map(xmlReadMemory(text.data(), static_cast<int>(text.size()), path.c_str(), nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  xmlNode* root = map ? xmlDocGetRootElement(map.get()) : nullptr;
  if (root == nullptr) return false;
  for (xmlNode* area = root->children; area != nullptr; area = area->next) {
    if (!IsElement(area, "area")) continue;
    const std::string href = AttributeOf(area, "href");
    // The shortest usable href is "#n" and one digit.
    if (href.size() < 3 || href.compare(0, 2, "#n") != 0) continue;
    char* end = nullptr;
    const long node = std::strtol(href.c_str() + 2, &end, 10);
    // "#n3x" and an index past the last node are skipped, so callers can index the diagram's nodes
    // with MapArea::node without checking it again.
    if (*end != '\0' || node < 0 || static_cast<size_t>(node) >= nodes) continue;
    const std::string box = BoundingBox(AttributeOf(area, "coords"));
    if (!box.empty()) areas.push_back({static_cast<int>(node), box});
  }
  // A map without a usable area is still a success; the picture then has no links.
  return true;
}

DrawnDiagram Draw(const ChainDiagram& diagram, const std::string& folder, int time_limit_s) {
  DrawnDiagram drawn;
  const std::string base = folder + "/" + diagram.name;
  {
    // The inner block closes the stream, so the source is complete on disk before dot opens it.
    std::ofstream out(base + ".dot", std::ios::binary | std::ios::trunc);
    out << ChainDot(diagram);
    // A file that could not be opened shows up here too, because writing to a failed stream does
    // nothing and keeps the error.
    if (!out.flush()) {
      drawn.problem = "cannot write " + base + ".dot";
      return drawn;
    }
  }
  // One run writes both files, each -T going with the -o after it, so the rectangles in the map
  // belong to the very layout in the picture.
  const ToolRun run =
      RunTool({"dot", "-Tpng", "-o", base + ".png", "-Tcmapx", "-o", base + ".map", base + ".dot"}, time_limit_s);
  if (run.timed_out) {
    drawn.problem = "dot took longer than " + std::to_string(time_limit_s) + " s over " + base + ".dot";
  } else if (run.status != 0) {
    drawn.problem = "dot failed over " + base + ".dot: " + run.output;
  } else if (!PngSize(base + ".png", drawn.width, drawn.height)) {
    drawn.problem = "dot wrote no PNG picture for " + base + ".dot";
  } else if (!ReadMap(base + ".map", diagram.nodes.size(), drawn.areas)) {
    drawn.problem = "dot wrote no readable image map for " + base + ".dot";
  } else {
    // Set only after the run, the PNG header and the map all passed; a non-empty `png` therefore
    // promises a size and areas that were read.
    drawn.png = diagram.name + ".png";
  }
  // A run that failed may leave a partial picture, which is deleted here; the .dot file stays for
  // looking into the problem.
  if (drawn.png.empty()) std::remove((base + ".png").c_str());
  return drawn;
}

}  // namespace

// Nodes are named by their index, n0, n1 and so on, so edges must hold valid indexes into `nodes`:
// dot would silently create an extra box for a name it has not seen.
std::string ChainDot(const ChainDiagram& diagram) {
  std::string dot = "digraph " + Quoted(diagram.name) +
                    " {\n"
                    "  rankdir=LR; nodesep=0.15; ranksep=0.35; bgcolor=\"#ffffff\";\n"
                    "  node [shape=box, style=filled, fontname=\"DejaVu Sans\", fontsize=10, margin=\"0.08,0.04\"];\n"
                    "  edge [color=\"#607d8b\", arrowsize=0.7];\n";
  for (size_t k = 0; k < diagram.nodes.size(); ++k) {
    const ChainNode& node = diagram.nodes[k];
    dot += "  n" + std::to_string(k) + " [label=" + Quoted(node.label) + ", URL=\"#n" + std::to_string(k) +
           "\", tooltip=" + Quoted(node.label) + ", " + LookAttributes(node.look) + "];\n";
  }
  for (const ChainEdge& edge : diagram.edges) {
    dot += "  n" + std::to_string(edge.from) + " -> n" + std::to_string(edge.to) +
           (edge.verifies ? " [style=dashed, color=\"#2e7d32\"]" : "") + ";\n";
  }
  return dot + "}\n";
}

std::string GraphvizMissingMessage() { return MissingToolMessage("dot"); }

std::vector<DrawnDiagram> DrawDiagrams(const std::vector<ChainDiagram>& diagrams, const std::string& folder,
                                       int time_limit_s, unsigned jobs) {
  // The results are sized beforehand, so each job writes only its own element and no lock is
  // needed; drawn[k] belongs to diagrams[k] whatever order the jobs end in. Diagram names must
  // differ, as jobs with the same name would write the same files.
  std::vector<DrawnDiagram> drawn(diagrams.size());
  ParallelFor(diagrams.size(), std::max(1u, jobs),
              [&](size_t k) { drawn[k] = Draw(diagrams[k], folder, time_limit_s); });
  return drawn;
}

}  // namespace rurirud::publish
