// Looking up, copying and converting the graphics of a document set.
#include "publish/figures.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>

#include "publish/dom.h"
#include "publish/external_tools.h"

namespace rurirud::publish {

namespace {

// The endings generation's graphic copy tries, then the usual image files.
constexpr const char* kEndings[] = {".jpg", ".eps", "", ".png", ".jpeg", ".gif", ".svg"};

bool IsRegularFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Only the text is lowered, so the ending must be given in lower case: "PLOT.EPS" ends with
// ".eps".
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
  // "my plot (1).png" becomes "my_plot__1_.png". Different names can become equal this way, which
  // Copy allows for.
  for (char c : name) {
    const bool plain = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    safe += plain ? c : '_';
  }
  // Prevents an empty name and a hidden one: ".png" becomes "figure.png".
  if (safe.empty() || safe[0] == '.') safe = "figure" + safe;
  return safe;
}

void ReplaceByText(xmlNode* graphic, const std::string& fileref) {
  xmlNode* phrase = xmlNewDocNode(graphic->doc, nullptr, reinterpret_cast<const xmlChar*>("phrase"), nullptr);
  SetAttribute(phrase, "role", "missing-graphic");
  const std::string text = "[graphic " + fileref + " cannot be shown]";
  xmlAddChild(phrase, xmlNewDocText(graphic->doc, reinterpret_cast<const xmlChar*>(text.c_str())));
  // xmlReplaceNode only unlinks the old node, so it has to be freed separately.
  xmlReplaceNode(graphic, phrase);
  xmlFreeNode(graphic);
}

// An imagedata stands in an imageobject; the text takes the imageobject's place.
void ReplaceImageByText(xmlNode* imagedata, const std::string& fileref) {
  xmlNode* object = imagedata->parent;
  // Without an imageobject around it there is no place where a textobject could stand, so only the
  // reference is emptied.
  if (!IsElement(object, "imageobject")) {
    SetAttribute(imagedata, "fileref", "");
    return;
  }
  xmlNode* text_object = xmlNewDocNode(object->doc, nullptr, reinterpret_cast<const xmlChar*>("textobject"), nullptr);
  xmlNode* phrase = xmlNewDocNode(object->doc, nullptr, reinterpret_cast<const xmlChar*>("phrase"), nullptr);
  xmlAddChild(text_object, phrase);
  const std::string text = "[graphic " + fileref + " cannot be shown]";
  xmlAddChild(phrase, xmlNewDocText(object->doc, reinterpret_cast<const xmlChar*>(text.c_str())));
  xmlReplaceNode(object, text_object);
  xmlFreeNode(object);
}

// Walks the tree depth first and counts places without a picture. A graphic missing in three
// places counts three times here, but Problems has one line for its reference.
int Visit(xmlNode* node, FigurePlacer& placer) {
  int missing = 0;
  for (xmlNode* child = node->children; child != nullptr;) {
    // Taken first, because handling the child can unlink and free it.
    xmlNode* following = child->next;
    if (IsElement(child, "graphic") || IsElement(child, "imagedata")) {
      const std::string fileref = AttributeOf(child, "fileref");
      // An empty reference is not passed on, as Place looks at its first character.
      const std::string reference = fileref.empty() ? "" : placer.Place(fileref);
      if (!reference.empty()) {
        SetAttribute(child, "fileref", reference);
      } else if (IsElement(child, "graphic")) {
        ReplaceByText(child, fileref);
        ++missing;
      } else {
        ReplaceImageByText(child, fileref);
        ++missing;
      }
    } else if (child->type == XML_ELEMENT_NODE) {
      missing += Visit(child, placer);
    }
    child = following;
  }
  return missing;
}

}  // namespace

// The prefix goes straight in front of the file name, so it must bring its own slash; the target
// folder gets one in Copy.
FigurePlacer::FigurePlacer(std::vector<std::string> search, std::string target, std::string reference_prefix)
    : search_(std::move(search)), target_(std::move(target)), prefix_(std::move(reference_prefix)) {}

std::string FigurePlacer::Place(const std::string& fileref) {
  // Held through the whole search and copy, so two threads that ask for the same graphic do not
  // both convert it.
  std::lock_guard<std::mutex> lock(mutex_);
  auto known = placed_.find(fileref);
  // Failures are remembered too, as an empty reference, so a missing graphic is searched for only
  // once.
  if (known != placed_.end()) return known->second;
  std::string source;
  // All endings are tried in one folder before the next, so "plot.svg" in the first folder wins
  // over "plot.jpg" in the second.
  for (const std::string& folder : search_) {
    for (const char* ending : kEndings) {
      // An absolute reference ignores the folder. "plot.eps" is tried as "plot.eps.jpg" and
      // "plot.eps.eps" before the empty ending finds the name as written.
      const std::string candidate = (fileref[0] == '/' ? "" : folder + "/") + fileref + ending;
      if (IsRegularFile(candidate)) {
        source = candidate;
        break;
      }
    }
    if (!source.empty()) break;
  }
  std::string reference;
  if (source.empty()) {
    problems_[fileref] = "not found beside the documents, beside the dataset or in the working folder";
  } else {
    reference = Copy(source, fileref);
  }
  placed_[fileref] = reference;
  return reference;
}

// Changes used_names_ and problems_, so the caller must hold mutex_; Place does.
std::string FigurePlacer::Copy(const std::string& source, const std::string& fileref) {
  std::error_code ec;
  // The result is not tested here: an existing folder is no error, and one that cannot be made
  // shows up when the file is written.
  std::filesystem::create_directories(target_, ec);
  std::string name = SafeName(std::filesystem::path(source).filename().string());
  const bool postscript = EndsWith(name, ".eps") || EndsWith(name, ".ps");
  // Renamed before the count below, so "plot.eps" and "plot.png" are seen as the same name.
  if (postscript) name = name.substr(0, name.rfind('.')) + ".png";
  // Two graphics with the same safe name get different files.
  const int seen = used_names_[name]++;
  if (seen > 0) name = std::to_string(seen) + "-" + name;
  const std::string destination = target_ + "/" + name;
  if (postscript) {
    std::string error;
    if (!ConvertPostScriptToPng(source, destination, error)) {
      problems_[fileref] = error;
      return "";
    }
  } else if (!std::filesystem::copy_file(source, destination, std::filesystem::copy_options::overwrite_existing, ec)) {
    problems_[fileref] = "cannot copy " + source + " to " + destination + ": " + ec.message();
    return "";
  }
  return prefix_ + name;
}

std::vector<std::string> FigurePlacer::Problems() const {
  // Locked as well, so the list can be taken while other threads still place graphics.
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& [fileref, why] : problems_) lines.push_back("graphic \"" + fileref + "\": " + why);
  return lines;
}

int PlaceFigures(xmlDoc* doc, FigurePlacer& placer) {
  xmlNode* root = xmlDocGetRootElement(doc);
  // A document without a root has nothing to place. Visit looks at the children of the node it is
  // given, so the root itself is never replaced.
  return root == nullptr ? 0 : Visit(root, placer);
}

}  // namespace rurirud::publish
