// The parts of a ReqIF exchange file the importer and the exporter use.
#pragma once

#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

namespace rurirud::reqif {

enum class ValueKind { kString, kXhtml, kInteger, kReal, kBoolean, kDate, kEnumeration };

struct EnumValue {
  std::string id;
  std::string long_name;
};

struct Datatype {
  std::string id;
  std::string long_name;
  ValueKind kind = ValueKind::kString;
  std::vector<EnumValue> values;  // of an enumeration
};

struct AttributeDefinition {
  std::string id;
  std::string long_name;
  ValueKind kind = ValueKind::kString;
  std::string datatype;  // its datatype's identifier
  // The value an object without one has, read as an object's value is
  // (enumeration values' identifiers joined by '\x1f'); "" when it has none.
  std::string default_value;
  long line = 0;
  std::vector<std::string> default_graphics;  // files its XHTML default shows
};

// A type of objects, of trees or of relations.
struct SpecType {
  std::string id;
  std::string long_name;
  std::vector<std::string> attributes;  // definition identifiers, in file order
};

// One value of an object: text for every kind (the converted item markup
// for XHTML, the enumeration values' names joined by ", ").
struct AttributeValue {
  std::string definition;  // the definition's identifier
  std::string text;
  long line = 0;
};

struct SpecObject {
  std::string id;
  std::string long_name;
  std::string type;  // its object type's identifier
  std::vector<AttributeValue> values;
  std::vector<std::string> graphics;  // files its XHTML values show
  long line = 0;
  // Once digested, what the import makes of it (the values and name are let go then):
  bool digested = false;
  std::string label;
  std::string title;
  std::string text;  // without the trace block
};

struct SpecRelation {
  std::string id;
  std::string long_name;
  std::string type;
  std::string source;  // object identifiers
  std::string target;
  long line = 0;
};

// One hierarchy entry: the object it places, at a depth below its
// tree (1 for the tree's own children).
struct HierarchyEntry {
  std::string object;
  size_t index = 0;  // the object's place in the content's objects, once the file is read
  int depth = 1;
  long line = 0;
};

struct SpecTree {
  std::string id;
  std::string long_name;
  std::deque<HierarchyEntry> entries;  // in hierarchy order (pre-order)
  long line = 0;
};

struct ReqifContent {
  std::string header_id;
  std::string title;
  std::vector<Datatype> datatypes;
  std::vector<AttributeDefinition> definitions;
  std::vector<SpecType> object_types;
  std::vector<SpecType> relation_types;
  // Deques: they grow without moving or doubling what they hold.
  std::deque<SpecObject> objects;
  std::deque<SpecRelation> relations;
  std::vector<SpecTree> spec_trees;
  // Identifier to index, filled by the reader.
  std::unordered_map<std::string, size_t> object_index;
  std::unordered_map<std::string, size_t> definition_index;
  std::unordered_map<std::string, size_t> object_type_index;
  std::unordered_map<std::string, size_t> datatype_index;
};

}  // namespace rurirud::reqif
