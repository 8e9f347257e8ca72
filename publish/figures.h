// Stage two, continued: every graphic points at a file the output can show.
#pragma once

#include <libxml/tree.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "publish/figure_conversion.h"

namespace rurirud::publish {

// Finds each graphic once, copies it into one folder of the output (a
// PostScript or SVG graphic is converted to PNG, which browsers and FOP show
// without running anything) and tells each page what to write in its place.
// A graphic is read only where the build would read it (docgen/graphic_source.h).
// Safe to share between threads: the graphics are found and converted
// outside the lock, each once.
class FigurePlacer {
 public:
  // `search` lists the folders a graphic name is looked up in, in order;
  // `target` is the folder the graphics are copied into; `reference_prefix`
  // is what a page writes before a copied file's name ("figures/", or an
  // absolute path for FO); `conversion` says where and how long the
  // converting tools may run.
  FigurePlacer(std::vector<std::string> search, std::string target, std::string reference_prefix,
               ConversionPlace conversion);

  // What to write for the graphic named `fileref`; empty when it was not found
  // or could not be copied (the reason is kept for the warning).
  std::string Place(const std::string& fileref);

  // "graphic \"NAME\": not found beside the documents, ...", one line per graphic not shown.
  std::vector<std::string> Problems() const;

 private:
  struct Placement {
    std::once_flag once;
    std::string reference;  // "" when it is not shown
    std::string problem;
  };

  void Resolve(const std::string& fileref, Placement& placement);
  // The reference of the copy or conversion of `source`; "" with `problem` set.
  std::string Copy(int source_fd, const std::string& source, std::string& problem);
  std::string ReserveName(const std::string& name);

  std::vector<std::string> search_;
  std::string target_;
  std::string prefix_;
  ConversionPlace conversion_;
  mutable std::mutex mutex_;  // guards the maps, never held while a graphic is read or converted
  std::map<std::string, Placement> placed_;
  std::map<std::string, int> used_names_;
};

// Rewrites the fileref of every graphic, inlinegraphic and imagedata element
// of `doc` through `placer`. A graphic that cannot be shown becomes a short
// text naming it (the warning says why). Gives the number of graphics that could not be shown.
int PlaceFigures(xmlDoc* doc, FigurePlacer& placer);

}  // namespace rurirud::publish
