// What an import makes of one ReqIF object: its label, title and item text, as soon as its values are known.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "reqif/attribute_roles.h"
#include "reqif/reqif_model.h"

namespace rurirud::reqif {

constexpr size_t kMaxTitle = 200;

// What the dataset file keeps of a title or hint: characters 32 to 126,
// every other character (a whole UTF-8 sequence) one ".", at most `limit`.
std::string FileSafe(std::string_view text, size_t limit);
// A title from a value that may hold item markup: its text, on one line.
std::string TitleOf(std::string_view value);
// The label characters of a value, every run of others one "_".
std::string LabelOf(std::string_view value);

// Digests objects as they come: roles by object type, and enumeration values' names by identifier.
class ObjectDigester {
 public:
  explicit ObjectDigester(const ReqifContent& content) : content_(content) {}

  void NoteEnumValue(const std::string& id, const std::string& long_name) { enum_names_.emplace(id, long_name); }

  // Fills the object's label, title and text (its label line, the text
  // attribute, then its type's name and the other attributes as one
  // "Attributes: Type: NAME; NAME: VALUE" line) and lets
  // its values go. Unless `final`, an object whose type, definitions or
  // enumeration values the content does not hold yet is left as it is
  // (false); once the whole file is read, what is missing gives way to the
  // identifiers.
  bool Digest(SpecObject& object, bool final);

 private:
  void AddDefaults(SpecObject& object, const SpecType& type) const;
  bool NameEnumerations(const AttributeValue& value, bool final, std::string& names) const;

  const ReqifContent& content_;
  std::unordered_map<std::string, std::string> enum_names_;
  std::unordered_map<size_t, AttributeRoles> roles_;  // by object type
};

}  // namespace rurirud::reqif
