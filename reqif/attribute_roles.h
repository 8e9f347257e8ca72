// Which attributes of a ReqIF object give its title, label and text, by the names the tools use.
#pragma once

#include <string>
#include <vector>

#include "reqif/reqif_model.h"

namespace rurirud::reqif {

// The definitions of one object type that give each role, best first.
struct AttributeRoles {
  std::vector<std::string> title;  // definition identifiers
  std::vector<std::string> label;
  std::vector<std::string> text;
  // "" when the usual names gave every role; otherwise what was used:
  // "title from "Author", label from the identifier, text from nothing".
  std::string note;
};

// Finds the roles by LONG-NAME, letter case ignored: ReqIF.ChapterName,
// ReqIF.Name and the tools' heading, title and name attributes for the
// title; ReqIF.ForeignID and the tools' object identifier attributes for the
// label; ReqIF.Text and the tools' text and description attributes for the
// text. A type without a title attribute of these names takes its first
// string attribute, one without a text attribute its first XHTML one.
AttributeRoles FindRoles(const ReqifContent& content, const SpecType& type);

// The values an object gives for a role, the first non-empty one; "" for none.
const std::string& RoleValue(const SpecObject& object, const std::vector<std::string>& definitions);

}  // namespace rurirud::reqif
