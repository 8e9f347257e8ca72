// Turning one ReqIF object's values into the label, title and text of its item.
#include "reqif/object_digest.h"

#include <algorithm>

#include "trace/trace_text.h"

namespace rurirud::reqif {

// Turns an object's raw values into a label, a one-line title and an item text. Digest drives the
// work: it checks that the type and definitions are known, adds defaults, names enumeration
// values, finds the roles and then composes the text through the cleaning functions. Roles are
// cached by object type and enumeration names are gathered through NoteEnumValue, so an object
// that comes too early returns false and can be tried again. A successful call releases the
// object's values.
std::string FileSafe(std::string_view text, size_t limit) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127) {
      out += static_cast<char>(c);
    } else if (c == '\n' || c == '\t' || c == '\r') {
      // A run of line breaks and tabs becomes one space, and none is written at the start.
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else if ((c & 0xC0) != 0x80) {
      // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter gives
      // a single dot.
      out += '.';
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string TitleOf(std::string_view value) {
  std::string plain;
  bool in_tag = false;
  for (char c : value) {
    if (c == '<') in_tag = true;
    if (!in_tag) plain += c;
    if (c == '>') in_tag = false;
  }
  // Tags are removed before the limit applies, so markup does not use up the title's length.
  std::string title = FileSafe(plain, kMaxTitle);
  size_t begin = title.find_first_not_of(' ');
  return begin == std::string::npos ? std::string() : title.substr(begin);
}

std::string LabelOf(std::string_view value) {
  std::string label;
  for (char c : value) {
    if (IsLabelCharacter(c)) {
      label += c;
    } else if (!label.empty() && label.back() != '_') {
      // Characters outside the label set are dropped at the start and give at most one underscore
      // in between; underscores at the end are trimmed below.
      label += '_';
    }
  }
  while (!label.empty() && label.back() == '_') label.pop_back();
  return label;
}

// An enumeration value holds its values' identifiers joined by '\x1f' until
// their names are known; then the names joined by ", ".
bool ObjectDigester::NameEnumerations(const AttributeValue& value, bool final, std::string& names) const {
  size_t begin = 0;
  while (begin <= value.text.size()) {
    size_t end = value.text.find('\x1f', begin);
    if (end == std::string::npos) end = value.text.size();
    const std::string id = value.text.substr(begin, end - begin);
    auto name = enum_names_.find(id);
    // `names` may be half filled here; Digest drops it and leaves the object's identifiers in
    // place.
    if (name == enum_names_.end() && !final) return false;
    if (!names.empty()) names += ", ";
    // A value without a name, or with an empty one, shows its identifier.
    names += name != enum_names_.end() && !name->second.empty() ? name->second : id;
    begin = end + 1;
  }
  return true;
}

// Gives the object the default of every attribute of its type it has no
// value of (a value without enumeration values stays so), in the order of
// the type's attributes, so that its text does not tell a default from a value.
void ObjectDigester::AddDefaults(SpecObject& object, const SpecType& type) const {
  bool added = false;
  for (const std::string& id : type.attributes) {
    auto definition = content_.definition_index.find(id);
    if (definition == content_.definition_index.end()) continue;
    const AttributeDefinition& known = content_.definitions[definition->second];
    if (known.default_value.empty()) continue;
    auto has = [&](const AttributeValue& value) { return value.definition == id; };
    if (std::any_of(object.values.begin(), object.values.end(), has)) continue;
    object.values.push_back(AttributeValue{id, known.default_value, object.line});
    object.graphics.insert(object.graphics.end(), known.default_graphics.begin(), known.default_graphics.end());
    added = true;
  }
  // Without an added default the values keep the order in which they came.
  if (!added) return;
  // A definition the type does not list gets the position past the end, so its values sort last,
  // and the stable sort keeps their order.
  auto place = [&](const AttributeValue& value) {
    return static_cast<size_t>(std::find(type.attributes.begin(), type.attributes.end(), value.definition) -
                               type.attributes.begin());
  };
  std::stable_sort(object.values.begin(), object.values.end(),
                   [&](const AttributeValue& a, const AttributeValue& b) { return place(a) < place(b); });
}

bool ObjectDigester::Digest(SpecObject& object, bool final) {
  static const AttributeRoles kNoRoles;
  auto type = content_.object_type_index.find(object.type);
  if (type == content_.object_type_index.end() && !final) return false;
  for (const AttributeValue& value : object.values) {
    if (!content_.definition_index.count(value.definition) && !final) return false;
  }
  // An earlier try may have added defaults before stopping at an unknown enumeration value;
  // attributes that have a value are skipped, so a second run does not add them twice.
  if (type != content_.object_type_index.end()) AddDefaults(object, content_.object_types[type->second]);
  // Names for enumeration values: all of them known, or none taken yet.
  std::vector<std::pair<size_t, std::string>> named;
  for (size_t i = 0; i < object.values.size(); ++i) {
    const AttributeValue& value = object.values[i];
    auto definition = content_.definition_index.find(value.definition);
    if (value.text.empty() || definition == content_.definition_index.end() ||
        content_.definitions[definition->second].kind != ValueKind::kEnumeration) {
      continue;
    }
    named.emplace_back(i, std::string());
    if (!NameEnumerations(value, final, named.back().second)) return false;
  }
  // Written back only after every lookup has succeeded, because a retry needs the identifiers that
  // this overwrites.
  for (auto& one : named) object.values[one.first].text = std::move(one.second);
  const AttributeRoles* roles = &kNoRoles;
  if (type != content_.object_type_index.end()) {
    auto cached = roles_.find(type->second);
    if (cached == roles_.end()) {
      // Roles depend on the type alone, so they are found once and shared by all its objects.
      cached = roles_.emplace(type->second, FindRoles(content_, content_.object_types[type->second])).first;
    }
    roles = &cached->second;
  }
  object.label = LabelOf(RoleValue(object, roles->label));
  // The fallbacks run in this order because the title may end up as the label: role value, then
  // identifier for the label; role value, then long name, then label for the title.
  if (object.label.empty()) object.label = LabelOf(object.id);
  object.title = TitleOf(RoleValue(object, roles->title));
  if (object.title.empty()) object.title = TitleOf(object.long_name);
  if (object.title.empty()) object.title = object.label;
  // Refers into the object's values or to a static empty string, so the values must stay until the
  // text is built.
  const std::string& role_text = RoleValue(object, roles->text);
  std::string& text = object.text;
  text.reserve(role_text.size() + object.label.size() + 256);
  // A text that already starts with "[R1]" for label R1 is taken as it is; an empty one becomes
  // the label line alone, without a newline.
  if (role_text.compare(0, object.label.size() + 2, "[" + object.label + "]") != 0) {
    text += '[';
    text += object.label;
    text += ']';
    if (!role_text.empty()) text += '\n';
  }
  text += role_text;
  // Tests all definitions of each role, not just the one whose value was used, so none of them
  // appears again among the attributes.
  auto in_role = [&](const std::string& definition) {
    for (const std::vector<std::string>* role : {&roles->title, &roles->label, &roles->text}) {
      if (std::find(role->begin(), role->end(), definition) != role->end()) return true;
    }
    return false;
  };
  // Decides the separator: the first entry opens the line, later ones follow "; ", as in
  // "Attributes: Type: Req; Status: open".
  bool first = true;
  // The type's name first: an export of the item gives it its type again.
  if (type != content_.object_type_index.end() && !content_.object_types[type->second].long_name.empty()) {
    text += "\nAttributes: Type: ";
    text += TitleOf(content_.object_types[type->second].long_name);
    first = false;
  }
  for (const AttributeValue& value : object.values) {
    if (value.text.empty() || in_role(value.definition)) continue;
    auto definition = content_.definition_index.find(value.definition);
    text += first ? "\nAttributes: " : "; ";
    first = false;
    text += definition != content_.definition_index.end() ? content_.definitions[definition->second].long_name
                                                          : value.definition;
    text += ": ";
    text += TitleOf(value.text);
  }
  text.shrink_to_fit();  // kept until the object's items are made
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<AttributeValue>().swap(object.values);
  std::string().swap(object.long_name);
  object.digested = true;
  return true;
}

}  // namespace rurirud::reqif
