// Small chain diagrams drawn with Graphviz: a PNG and the rectangles of its nodes, for an image map.
#pragma once

#include <string>
#include <vector>

namespace rurirud::publish {

enum class ChainLook { kSystem, kHigh, kLow, kSource, kTest, kHole, kMore };

struct ChainNode {
  std::string label;  // UTF-8, lines separated by '\n'
  ChainLook look = ChainLook::kHigh;
  std::string target;  // the id of the page element the node links to
};

struct ChainEdge {
  int from = 0;
  int to = 0;
  bool verifies = false;  // drawn dashed: a test case verifying a requirement
};

struct ChainDiagram {
  std::string name;  // file name without ending: letters, digits and '-' only
  std::vector<ChainNode> nodes;
  std::vector<ChainEdge> edges;
};

// The Graphviz source of a diagram, left to right; each node has the URL
// "#nK" (K its index), which the image map gives back.
std::string ChainDot(const ChainDiagram& diagram);

// A node's rectangle in the picture, in pixels: "x1,y1,x2,y2".
struct MapArea {
  int node = 0;
  std::string coords;
};

struct DrawnDiagram {
  std::string png;  // the file name of the picture, in the folder; empty when it was not drawn
  int width = 0, height = 0;
  std::vector<MapArea> areas;
  std::string problem;  // why it was not drawn
};

// "" when dot is on PATH, else the message naming the Debian package.
std::string GraphvizMissingMessage();

// Writes NAME.dot of each diagram into `folder` and runs dot on it, each
// run stopped after `time_limit_s` seconds, `jobs` at a time; gives NAME.png
// and the node rectangles read from dot's client-side image map (NAME.map).
std::vector<DrawnDiagram> DrawDiagrams(const std::vector<ChainDiagram>& diagrams, const std::string& folder,
                                       int time_limit_s, unsigned jobs);

}  // namespace rurirud::publish
