// PostScript and SVG graphics turned into PNG files, each by its tool in a
// private, empty folder of its own and within a time limit.
#pragma once

#include <string>

namespace rurirud::publish {

enum class FigureFormat { kPostScript, kSvg };

struct ConversionPlace {
  std::string scratch;    // the private folders are made in here
  int time_limit_s = 30;  // the tool is killed after this long
};

// Converts the graphic read from `source_fd` (`source` names it in
// messages) into the PNG file `png`. The tool sees only a copy of the
// graphic in a fresh folder, which is its working and temporary folder and
// is removed afterwards. False with `error` naming the graphic and the cause.
bool ConvertToPng(FigureFormat format, int source_fd, const std::string& source, const std::string& png,
                  const ConversionPlace& place, std::string& error);

}  // namespace rurirud::publish
