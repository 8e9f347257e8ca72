// Looking up, copying and converting the graphics of a document set.
#include "publish/figures.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "docgen/graphic_source.h"
#include "docgen/output_guard.h"
#include "publish/dom.h"

namespace rurirud::publish {

namespace {

// The endings generation's graphic copy tries, then the usual image files.
constexpr const char* kEndings[] = {".jpg", ".eps", "", ".png", ".jpeg", ".gif", ".svg"};

// Ignores case in `text` only, so `ending` must be given in lower case: "PLAN.EPS" ends with
// ".eps". The cast is needed because tolower is undefined for negative char values.
bool EndsWith(const std::string& text, const std::string& ending) {
  if (text.size() < ending.size()) return false;
  for (size_t i = 0; i < ending.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[text.size() - ending.size() + i])) != ending[i]) return false;
  }
  return true;
}

// A file name that is safe in a URL and on every file system.
std::string SafeName(const std::string& name) {
  std::string safe;
  // Works byte by byte: "flow chart(1).svg" becomes "flow_chart_1_.svg", and a letter of two UTF-8
  // bytes becomes two underscores in the C locale.
  for (char c : name) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    safe += plain ? c : '_';
  }
  // A leading dot would make a hidden file, so ".eps" becomes "figure.eps"; an empty name becomes
  // "figure".
  if (safe.empty() || safe[0] == '.') safe = "figure" + safe;
  return safe;
}

void ReplaceByText(xmlNode* graphic, const std::string& fileref) {
  xmlNode* phrase = xmlNewDocNode(graphic->doc, nullptr, reinterpret_cast<const xmlChar*>("phrase"), nullptr);
  SetAttribute(phrase, "role", "missing-graphic");
  const std::string text = "[graphic " + fileref + " cannot be shown]";
  // A text node takes the name as plain characters; an & or < in it is escaped when the document
  // is written.
  xmlAddChild(phrase, xmlNewDocText(graphic->doc, reinterpret_cast<const xmlChar*>(text.c_str())));
  xmlReplaceNode(graphic, phrase);
  // xmlReplaceNode only unlinks the old node, which still has to be freed here.
  xmlFreeNode(graphic);
}

// An imagedata stands in an imageobject; the text takes the imageobject's place.
void ReplaceImageByText(xmlNode* imagedata, const std::string& fileref) {
  xmlNode* object = imagedata->parent;
  // Outside an imageobject there is nothing to swap for text, so the element stays with an empty
  // fileref. Visit counts it as missing all the same.
  if (!IsElement(object, "imageobject")) {
    SetAttribute(imagedata, "fileref", "");
    return;
  }
  // A phrase may not stand directly beside imageobjects in DocBook, so it is wrapped in a
  // textobject.
  xmlNode* text_object = xmlNewDocNode(object->doc, nullptr, reinterpret_cast<const xmlChar*>("textobject"), nullptr);
  xmlNode* phrase = xmlNewDocNode(object->doc, nullptr, reinterpret_cast<const xmlChar*>("phrase"), nullptr);
  xmlAddChild(text_object, phrase);
  const std::string text = "[graphic " + fileref + " cannot be shown]";
  xmlAddChild(phrase, xmlNewDocText(object->doc, reinterpret_cast<const xmlChar*>(text.c_str())));
  xmlReplaceNode(object, text_object);
  xmlFreeNode(object);
}

int Visit(xmlNode* node, FigurePlacer& placer) {
  int missing = 0;
  for (xmlNode* child = node->children; child != nullptr;) {
    xmlNode* following = child->next;
    if (IsElement(child, "graphic") || IsElement(child, "inlinegraphic") || IsElement(child, "imagedata")) {
      const std::string fileref = AttributeOf(child, "fileref");
      // An empty fileref is not looked up, because the endings would then be tried on the bare
      // folder name; it counts as missing.
      const std::string reference = fileref.empty() ? "" : placer.Place(fileref);
      if (!reference.empty()) {
        SetAttribute(child, "fileref", reference);
      } else if (!IsElement(child, "imagedata")) {
        ReplaceByText(child, fileref);
        ++missing;
      } else {
        ReplaceImageByText(child, fileref);
        ++missing;
      }
    } else if (child->type == XML_ELEMENT_NODE) {
      // Graphics can sit at any depth, so other elements are searched recursively and their counts
      // added up.
      missing += Visit(child, placer);
    }
    child = following;
  }
  return missing;
}

}  // namespace

FigurePlacer::FigurePlacer(std::vector<std::string> search, std::string target, std::string reference_prefix,
                           ConversionPlace conversion)
    : search_(std::move(search)),
      target_(std::move(target)),
      prefix_(std::move(reference_prefix)),
      conversion_(std::move(conversion)) {
  for (std::string& folder : search_) {
    // Resolve joins folder and name without a separator, so the slash is added here. An empty
    // entry stays empty, since "/" would turn it into the root folder.
    if (!folder.empty() && folder.back() != '/') folder += '/';
  }
}

// The first call for a name does the work and later ones return the stored answer, so a graphic
// used on ten pages is copied once. A failure is stored too and not tried again.
std::string FigurePlacer::Place(const std::string& fileref) {
  Placement* placement;
  {
    // The lock must end with this block: Resolve takes the same mutex, which is not recursive, and
    // would block forever if it were still held.
    std::lock_guard<std::mutex> lock(mutex_);
    placement = &placed_[fileref];  // map nodes stay where they are
  }
  // Another thread asking for the same graphic waits here, no other one does.
  std::call_once(placement->once, [&] { Resolve(fileref, *placement); });
  std::lock_guard<std::mutex> lock(mutex_);
  return placement->reference;
}

void FigurePlacer::Resolve(const std::string& fileref, Placement& placement) {
  // Results are gathered in locals, so the mutex is not held during the slow work.
  std::string reference, problem;
  bool decided = false;
  // All endings are tried in one folder before the next folder: for "flow" in A/ and B/,
  // A/flow.svg wins over B/flow.jpg. The empty ending serves names that already have one, so
  // "flow.png" is found after "flow.png.jpg" and "flow.png.eps" were tried.
  for (size_t f = 0; f < search_.size() && !decided; ++f) {
    for (const char* ending : kEndings) {
      int fd = -1;
      const GraphicSourceCheck check = OpenGraphicSource(search_[f], fileref + ending, &fd);
      if (check == GraphicSourceCheck::kMissing) continue;
      // The first file found decides, as in the build: a refused one is not looked for elsewhere.
      decided = true;
      if (check != GraphicSourceCheck::kReadable) {
        problem = std::string("not shown: ") + GraphicRefusalReason(check);
        break;
      }
      reference = Copy(fd, search_[f] + fileref + ending, problem);
      ::close(fd);
      break;
    }
  }
  if (!decided) problem = "not found beside the documents, beside the dataset or in the working folder";
  // Problems() may be walking the map in another thread, so both fields are set under the lock.
  std::lock_guard<std::mutex> lock(mutex_);
  placement.reference = reference;
  placement.problem = problem;
}

std::string FigurePlacer::ReserveName(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Two graphics with the same safe name get different files.
  const int seen = used_names_[name]++;
  return seen > 0 ? std::to_string(seen) + "-" + name : name;
}

// Decides by the name's ending, not the content, whether to convert, copy or refuse. The caller
// keeps ownership of `source_fd`.
std::string FigurePlacer::Copy(int source_fd, const std::string& source, std::string& problem) {
  // Lets each failing branch set the problem and return the empty reference in one statement.
  auto refuse = [&](const std::string& why) {
    problem = why;
    return std::string();
  };
  // Only the last part of the path is kept, so graphics from different folders land side by side
  // in the target.
  std::string name = SafeName(std::filesystem::path(source).filename().string());
  const bool postscript = EndsWith(name, ".eps") || EndsWith(name, ".ps");
  const bool svg = EndsWith(name, ".svg");
  const bool picture =
      EndsWith(name, ".png") || EndsWith(name, ".jpg") || EndsWith(name, ".jpeg") || EndsWith(name, ".gif");
  // Anything else could be a page of its own (HTML, say) once it lies in the site.
  if (!postscript && !svg && !picture) return refuse("not shown: it is not a PNG, JPEG, GIF, SVG or EPS file");
  // The ending changes before the name is reserved, because plan.eps and plan.svg both become
  // plan.png and must be counted as the same name.
  if (postscript || svg) name = name.substr(0, name.rfind('.')) + ".png";
  std::error_code ec;
  // An error here is not examined; it shows when the destination file cannot be created.
  std::filesystem::create_directories(target_, ec);
  // The name stays counted even if the copy fails afterwards, so later graphics may skip a number.
  name = ReserveName(name);
  const std::string destination = target_ + "/" + name;
  std::string error;
  if (postscript || svg) {
    const FigureFormat format = postscript ? FigureFormat::kPostScript : FigureFormat::kSvg;
    if (!ConvertToPng(format, source_fd, source, destination, conversion_, error)) return refuse(error);
    return prefix_ + name;
  }
  const int out = OpenOutputWithoutLinks(destination);
  if (out < 0) return refuse("cannot copy " + source + " to " + destination + ": " + std::strerror(errno));
  char buffer[64 * 1024];
  bool copied = true;
  for (ssize_t got; copied && (got = ::read(source_fd, buffer, sizeof buffer)) != 0;) {
    // A read error or a short write clears `copied`, which is tested before the next read and so
    // ends the loop.
    copied = got > 0 && ::write(out, buffer, static_cast<size_t>(got)) == got;
  }
  const int saved = errno;
  if (::close(out) != 0 || !copied) {
    ::unlink(destination.c_str());
    return refuse("cannot copy " + source + " to " + destination + ": " + std::strerror(saved));
  }
  return prefix_ + name;
}

// Lines come sorted by fileref, the map's order. A graphic still being resolved has no problem
// text yet, so call this after the Place calls are done to get the full list.
std::vector<std::string> FigurePlacer::Problems() const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& [fileref, placement] : placed_) {
    if (!placement.problem.empty()) lines.push_back("graphic \"" + fileref + "\": " + placement.problem);
  }
  return lines;
}

// Changes `doc` in place. The root element itself is not tested, only what lies below it; a
// document without a root gives 0. Uses are counted, not names: a missing graphic used twice adds
// 2 here but one line in Problems().
int PlaceFigures(xmlDoc* doc, FigurePlacer& placer) {
  xmlNode* root = xmlDocGetRootElement(doc);
  return root == nullptr ? 0 : Visit(root, placer);
}

}  // namespace rurirud::publish
