// Which attributes of a ReqIF object give its title, label and text.
#include "reqif/attribute_roles.h"

#include <algorithm>

#include "base/ascii.h"

namespace rurirud::reqif {

namespace {

// Chooses the attribute definitions that supply an object type's title, label and text, and reads
// those roles from an object. FindRoles matches LONG-NAMEs against the lists below, where an
// earlier name wins, then falls back by value kind for the title and the text and describes the
// outcome in a note. RoleValue walks one of the resulting lists over an object's values.
const char* const kTitleNames[] = {"ReqIF.ChapterName", "ReqIF.Name", "Object Heading", "Heading", "Title", "Name",
                                   "Summary",           "Short Text"};
const char* const kLabelNames[] = {"ReqIF.ForeignID", "Object Identifier", "Identifier", "ID", "Key",
                                   "Absolute Number", "Requirement ID",    "Req ID"};
const char* const kTextNames[] = {"ReqIF.Text", "Object Text", "Text", "Description", "Content", "Requirement Text"};

bool SameNoCase(const std::string& a, const char* b) {
  size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return i == a.size() && b[i] == '\0';
}

// The type's definitions named in `names`, in the order of `names`.
template <size_t N>
std::vector<std::string> ByNames(const ReqifContent& content, const SpecType& type, const char* const (&names)[N]) {
  // The names form the outer loop, so a type that declares "Name" before "Title" still yields the
  // "Title" definition first.
  std::vector<std::string> found;
  for (const char* name : names) {
    for (const std::string& id : type.attributes) {
      auto at = content.definition_index.find(id);
      if (at != content.definition_index.end() && SameNoCase(content.definitions[at->second].long_name, name)) {
        found.push_back(id);
      }
    }
  }
  return found;
}

// Returns the first attribute of the given kind that is not in `taken`, or "" when there is none,
// so one attribute does not serve two roles.
std::string FirstOfKind(const ReqifContent& content, const SpecType& type, ValueKind kind,
                        const std::vector<std::string>& taken) {
  for (const std::string& id : type.attributes) {
    auto at = content.definition_index.find(id);
    if (at == content.definition_index.end() || content.definitions[at->second].kind != kind) continue;
    if (std::find(taken.begin(), taken.end(), id) == taken.end()) return id;
  }
  return "";
}

std::string NameOf(const ReqifContent& content, const std::string& id) {
  auto at = content.definition_index.find(id);
  return at == content.definition_index.end() ? id : "\"" + content.definitions[at->second].long_name + "\"";
}

}  // namespace

AttributeRoles FindRoles(const ReqifContent& content, const SpecType& type) {
  AttributeRoles roles;
  roles.title = ByNames(content, type, kTitleNames);
  roles.label = ByNames(content, type, kLabelNames);
  roles.text = ByNames(content, type, kTextNames);
  bool guessed = false;
  // With attributes "ID" and "Author", both strings, and no usual title name, "ID" is already the
  // label, so "Author" becomes the title.
  std::vector<std::string> taken = roles.label;
  taken.insert(taken.end(), roles.text.begin(), roles.text.end());
  if (roles.title.empty()) {
    guessed = true;
    std::string first = FirstOfKind(content, type, ValueKind::kString, taken);
    if (first.empty()) first = FirstOfKind(content, type, ValueKind::kXhtml, taken);
    if (!first.empty()) roles.title.push_back(first);
  }
  if (roles.text.empty()) {
    guessed = true;
    // The title fallback may just have claimed an XHTML attribute, which must not be repeated as
    // the text.
    taken.insert(taken.end(), roles.title.begin(), roles.title.end());
    const std::string first = FirstOfKind(content, type, ValueKind::kXhtml, taken);
    if (!first.empty()) roles.text.push_back(first);
  }
  // The label gets no substitute attribute; the list stays empty and only the note is triggered.
  if (roles.label.empty()) guessed = true;
  if (guessed) {
    roles.note =
        "title from " + (roles.title.empty() ? std::string("the object's name") : NameOf(content, roles.title[0])) +
        ", label from " + (roles.label.empty() ? std::string("the identifier") : NameOf(content, roles.label[0])) +
        ", text from " + (roles.text.empty() ? std::string("nothing") : NameOf(content, roles.text[0]));
  }
  return roles;
}

const std::string& RoleValue(const SpecObject& object, const std::vector<std::string>& definitions) {
  // Static because a reference is returned; any other result points into `object` and lasts only
  // as long as its values do.
  static const std::string kNone;
  for (const std::string& definition : definitions) {
    for (const AttributeValue& value : object.values) {
      if (value.definition == definition && !value.text.empty()) return value.text;
    }
  }
  return kNone;
}

}  // namespace rurirud::reqif
