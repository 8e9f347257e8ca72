// Writing a dataset as ReqIF through a buffered XML writer.
#include "reqif/reqif_export.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "docgen/document_set.h"
#include "docgen/section_numbering.h"
#include "interfaces/settings.h"
#include "reqif/imported_text.h"
#include "reqif/object_digest.h"
#include "reqif/reqif_marks.h"
#include "reqif/text_xhtml.h"
#include "reqif/xml_out.h"
#include "trace/trace_graph.h"
#include "trace/trace_text.h"

namespace rurirud::reqif {

namespace {

// The namespace of ReqIF 1.2 files, written out as the format fixes it.
constexpr char kReqifNamespace[] =
    "http://www.omg.org/sp"
    "ec/ReqIF/20110401/reqif.xsd";
constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";

// The object types, one per kind of item.
enum TypeKey { kHeading, kHighLevel, kLowLevel, kDerived, kTestCase, kSystemRequirement, kOtherKind, kTypeCount };
// `key` goes into the identifiers ("AD-high-text", "OT-high"); `long_name` is written for readers
// and is also what ReadImported compares an imported text's type with, so changing it stops texts
// that carry the former name from being recognised.
struct TypeInfo {
  const char* key;
  const char* long_name;
};
// Rows stand in the order of TypeKey, because the table is indexed by that enumeration.
constexpr TypeInfo kTypes[kTypeCount] = {
    {"heading", "Heading"},
    {"high", "High-level requirement"},
    {"low", "Low-level requirement"},
    {"derived", "Derived requirement"},
    {"test", "Test case"},
    {"system", "System requirement"},
    {"other", "Other item"},
};
// A letter's position here is the level's index in the arrays of five below, so 'C' is level 2.
constexpr char kLevels[] = "ABCDE";
// LevelCode computes an index into this table: rows of three for N, Y and I, with N, 1 and 2
// inside a row. Reordering the codes would change the meaning of its arithmetic.
constexpr const char* kApplicabilityCodes[] = {"NN", "N1", "N2", "YN", "Y1", "Y2", "IN", "I1", "I2"};
constexpr int kApplicabilityCodeCount = static_cast<int>(std::size(kApplicabilityCodes));

// The item's documents, one bit each.
uint32_t DocumentsOf(const DataItem& item) {
  uint32_t documents = 0;
  for (int d = 0; d < kDocumentCount; ++d) {
    // Bit d stands for document d, so kDocumentCount has to fit in the 32 bits of the mask.
    if (item.documents[d]) documents |= 1u << d;
  }
  return documents;
}

// The item's applicability at a level as the index of its code, -1 for none.
int LevelCode(const DataItem& item, int level) {
  const uint32_t entry = item.applicability[kFirstLevelEntry + level];
  // A zero entry means that nothing was recorded for the level, which is kept apart from a
  // recorded entry whose code is "NN" (index 0).
  if (entry == 0) return -1;
  // Both fields are capped at 2, so the index below stays within the nine codes.
  const uint32_t objective = std::min<uint32_t>(ObjectiveValue(entry), 2);
  const uint32_t category = std::min<uint32_t>(ControlCategory(entry), 2);
  // Objective picks the row, category the place in it, and category 2 comes before category 1.
  // Objective 1 with category 2 gives 1 * 3 + 1 = 4, "Y1"; with category 1 it gives 5, "Y2"; with
  // category 0 it gives 3, "YN".
  return static_cast<int>(objective * 3 + (category == 2 ? 1 : category == 1 ? 2 : 0));
}

// Passing an earlier result as `hash` continues it over another piece of text, which is how
// Identify hashes a path from its parent's. The product wraps modulo 2^64, and the unsigned char
// keeps bytes above 127 from being sign-extended.
uint64_t Fnv1a(std::string_view text, uint64_t hash = 1469598103934665603ull) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// An identifier that is an xsd:ID: letters, digits, "-", "_" and "." only,
// beginning with a letter or "_".
std::string AsIdentifier(std::string_view text) {
  std::string id;
  for (char c : text) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
    // Works byte by byte, so a letter that takes two bytes in UTF-8 becomes two underscores.
    id += ok ? c : '_';
  }
  // "3.1 a" has become "3.1_a" by now and ends as "_3.1_a"; an empty text ends as "_".
  if (id.empty() || !((id[0] >= 'a' && id[0] <= 'z') || (id[0] >= 'A' && id[0] <= 'Z') || id[0] == '_')) {
    id.insert(0, "_");
  }
  return id;
}

std::string Hex(uint64_t value) {
  // Sixteen hexadecimal digits and the terminator. The zero padding keeps the width the same for
  // small values.
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, value);
  return text;
}

// The item text as exported: without its trace blocks (made in `out` when it has any).
std::string_view WithoutTraceBlocks(const std::string& text, std::string& out) {
  const std::vector<TraceBlock> blocks = TraceBlocks(text);
  // With no blocks the view is of `text` itself and nothing is copied. The caller must therefore
  // keep both `text` and `out` unchanged while it uses the result, and must not pass one string as
  // both.
  if (blocks.empty()) return text;
  out.clear();
  size_t at = 0;
  for (const TraceBlock& block : blocks) {
    // Copies the stretch between the previous block's end and this block's start. Blocks at 2 to 6
    // and 9 to 12 leave the ranges 0 to 2, 6 to 9 and the tail from 12.
    out.append(text, at, block.open - at);
    at = block.end;
  }
  out.append(text, at, std::string::npos);
  return out;
}

// Writes one dataset to one file. Write first fills the per-item vectors, the definition names and
// the defaults, and then emits the sections from them. The vectors are indexed by the item's
// number in `graph_`, and item 0 is skipped by every pass. An instance serves one Write, since the
// lists of documents and trees and the relation count are appended to without being reset.
class Exporter {
 public:
  // The options are held by reference and must outlive the exporter.
  Exporter(DataItem& root, const ExportOptions& options) : root_(root), options_(options), graph_(root) {}
  bool Write(const std::string& path, ExportSummary& summary, std::string& error);

 private:
  void Choose();
  void Identify();
  TypeKey KeyOf(int item) const;
  // A start tag on a line of its own; the references inside a value stay on its line.
  void Begin(std::string_view name) { out_.Start(name); }
  void Inner(std::string_view name) { out_.Start(name, false); }
  void End() { out_.End(); }
  void Attr(std::string_view name, std::string_view value) { out_.Attribute(name, value); }
  void Leaf(std::string_view name, std::string_view text) { out_.Leaf(name, text, true); }
  // <HOLDER><NAME>TEXT</NAME></HOLDER>, on the line of the element it is in.
  void Reference(std::string_view holder, std::string_view name, std::string_view text) {
    out_.Start(holder, false);
    out_.Leaf(name, text);
    out_.End();
  }
  void Identifiable(std::string_view element, std::string_view id, std::string_view long_name);
  void Header();
  void Datatypes();
  void SpecTypes();
  void Objects();
  void Object(int item);
  struct ImportedFacts;
  // Runs twice for an imported object, in ChooseDefaults and in Object, and both must reach the
  // same answer, or the defaults would be counted from other values than those written.
  bool ReadImported(int item, ImportedFacts& facts);
  void ImportedObject(int item, const ImportedFacts& facts);
  // Has to run before SpecTypes, which writes the defaults, and before Objects, which leaves out
  // the values equal to them.
  void ChooseDefaults();
  // The documents and the applicability at a level, left out when they are the type's default.
  void DocumentsValue(TypeKey key, uint32_t documents);
  void LevelValue(TypeKey key, int level, int code);
  // Relies on `imported_key_`, which is filled while the objects are written, so Relations must
  // come after Objects.
  bool Verifies(int item) const;
  void StringValue(const std::string& definition, std::string_view value);
  // `values` points to `count` pointers to enumeration value identifiers; a count of 0 writes an
  // explicitly empty value.
  void EnumValue(const std::string& definition, const std::string* const* values, size_t count);
  void XhtmlValue(const std::string& definition, std::string_view text);
  void ObjectEnd(const std::string& type);
  void Relations();
  void Trees();
  // The hierarchy entries' identifiers are `prefix` and their object's.
  void Hierarchy(const std::string& prefix, const std::vector<std::pair<int, int>>& entries);
  const char* DocumentCode(int document) const {
    return options_.do254 ? kDocumentKinds[document].do254_code : kDocumentKinds[document].do178b_code;
  }
  // <SPEC-OBJECT IDENTIFIER="ID" LAST-CHANGE="..."> on a line of its own, written as it is.
  void ObjectStart(std::string_view element, std::string_view id);
  // For the type kHighLevel and the attribute "text" this gives "AD-high-text". SpecTypes and
  // NameDefinitions both build their identifiers here, which keeps references and definitions in
  // step.
  std::string Definition(TypeKey key, const char* attribute) const {
    return std::string("AD-") + kTypes[key].key + "-" + attribute;
  }
  void NameDefinitions();

  DataItem& root_;
  const ExportOptions& options_;
  TraceGraph graph_;
  // In ascending document order, which is also the order of their specifications in the file.
  std::vector<int> documents_;             // chosen documents with sections
  // True for an item with a section number in a chosen document, and for an imported object
  // whichever documents are chosen.
  std::vector<bool> exported_;             // per item
  // Empty for an item that is not exported. Items marked in `repeated_` share the identifier of an
  // earlier one.
  std::vector<std::string> ids_;           // per exported item
  std::vector<bool> repeated_;             // per item: an imported object that an earlier item shows too
  std::vector<int> imported_trees_;        // items standing for imported trees
  // Stays -1 for an imported object whose text ReadImported could not take apart; Verifies then
  // goes by the item's trace kind.
  std::vector<signed char> imported_key_;  // per item: the type an imported object had, -1 for none
  // The identifiers every object's values refer to, made once.
  struct TypeDefinitions {
    // `type` is the object type's identifier ("OT-..."), the others are attribute definitions
    // ("AD-...").
    std::string foreign_id, name, text, sections, documents, outside, type;
    std::string levels[5];
  };
  TypeDefinitions definitions_[kTypeCount];
  std::string document_values_[kDocumentCount];
  // Per type, the values an object leaves out: the most common documents
  // and applicability per level, when more objects have them than none.
  struct Defaults {
    bool has_documents = false;
    uint32_t documents = 0;
    int levels[5] = {-1, -1, -1, -1, -1};  // -1: no default
  };
  Defaults defaults_[kTypeCount];
  std::string applicability_values_[std::size(kApplicabilityCodes)];
  XmlOut out_;
  // Overwritten by the next item that has trace blocks, so a view of it must be used up or copied
  // before then.
  std::string text_;  // an item's text without its trace blocks
  // Shared by all the specifications of the file, and filled only when an imported tree is
  // written.
  std::unordered_set<std::string> hierarchy_ids_;
  long relations_ = 0;
};

void Exporter::Choose() {
  const size_t count = graph_.ItemCount();
  std::vector<bool> has_sections(kDocumentCount, false);
  exported_.assign(count, false);
  // An empty list of documents in the options means all of them.
  std::vector<bool> chosen(kDocumentCount, options_.documents.empty());
  // The numbers are used as indexes as they are, so they must lie from 0 to kDocumentCount - 1.
  for (int document : options_.documents) chosen[static_cast<size_t>(document)] = true;
  for (size_t i = 1; i < count; ++i) {
    const DataItem& item = graph_.Item(static_cast<int>(i));
    for (int d = 0; d < kDocumentCount; ++d) {
      // A chosen document in which no item has a section is dropped here and gets no
      // SPECIFICATION.
      if (chosen[d] && !item.section_numbers[d].empty()) {
        has_sections[d] = true;
        exported_[i] = true;
      }
    }
    // The item standing for a tree becomes a specification in Trees; this mark alone does not make
    // it an object.
    if (!MarkedIdentifier(item.hint, kTreeHint).empty()) imported_trees_.push_back(static_cast<int>(i));
    if (!MarkedIdentifier(item.hint, kObjectHint).empty()) exported_[i] = true;
  }
  for (int d = 0; d < kDocumentCount; ++d) {
    if (has_sections[d]) documents_.push_back(d);
  }
}

void Exporter::Identify() {
  ids_.assign(graph_.ItemCount(), std::string());
  imported_key_.assign(graph_.ItemCount(), -1);
  repeated_.assign(graph_.ItemCount(), false);
  std::unordered_set<std::string> taken;
  taken.reserve(graph_.ItemCount());
  std::vector<uint64_t> path_hash(graph_.ItemCount(), 0);
  for (size_t i = 1; i < graph_.ItemCount(); ++i) {
    const TraceNode& node = graph_.Node(static_cast<int>(i));
    const DataItem& item = *node.item;
    // Hashed before the export check below, because an exported child needs its parent's hash even
    // when the parent stays out. It relies on a parent coming before its children. The "/"
    // separates the titles, and a child of item 0 starts from the fixed seed.
    path_hash[i] = Fnv1a(item.title, Fnv1a("/", node.parent > 0 ? path_hash[node.parent] : 1469598103934665603ull));
    if (!exported_[i]) continue;
    std::string id;
    const std::string_view imported = MarkedIdentifier(item.hint, kObjectHint);
    const std::string_view label = graph_.FirstLabel(static_cast<int>(i));
    if (!imported.empty()) {
      // An imported identifier goes back without the "R-" prefix, so that the object keeps the one
      // it came with, apart from characters an xsd:ID does not allow.
      id = AsIdentifier(imported);
    } else if (!label.empty()) {
      id = "R-" + std::string(label);
    } else {
      // Without a label the identifier follows from the titles on the path, so it stays the same
      // between exports until one of them is renamed.
      id = "R-" + Hex(path_hash[i]);
    }
    // An item in several places keeps its identifier; a second item of the
    // same label or path takes the next free one.
    std::string unique = id;
    // A second item labelled "REQ-1" finds "R-REQ-1" taken and gets "R-REQ-1-2", a third
    // "R-REQ-1-3". The numbers follow item order.
    for (int n = 2; !taken.insert(unique).second; ++n) {
      if (!imported.empty()) {  // one object, shown twice
        // Leaving the loop here keeps `unique` equal to the taken identifier. Objects then writes
        // the object once, while relations and tree entries of both items refer to it.
        repeated_[i] = true;
        break;
      }
      unique = id + "-" + std::to_string(n);
    }
    ids_[i] = std::move(unique);
  }
}

TypeKey Exporter::KeyOf(int item) const {
  const TraceNode& node = graph_.Node(item);
  // Tested before the trace kind, so an imported object counts as a system requirement here
  // whatever its kind. This is the answer for imported objects whose own type could not be read
  // back from their text.
  if (!MarkedIdentifier(node.item->hint, kObjectHint).empty() || node.item->type == kSystemRequirementType) {
    return kSystemRequirement;
  }
  switch (node.kind) {
    case TraceKind::kNotTraceable:
      return kHeading;
    case TraceKind::kHighLevelRequirement:
      // Derived requirements of both levels share one type, so the flag is looked at before the
      // level.
      return node.derived ? kDerived : kHighLevel;
    case TraceKind::kLowLevelRequirement:
      return node.derived ? kDerived : kLowLevel;
    case TraceKind::kTestCase:
      return kTestCase;
    default:
      return kOtherKind;
  }
}

void Exporter::NameDefinitions() {
  for (int key = 0; key < kTypeCount; ++key) {
    const TypeKey type = static_cast<TypeKey>(key);
    TypeDefinitions& names = definitions_[key];
    // These strings are not changed after this pass; SpecTypes and the value writers keep pointers
    // or references to them.
    names.foreign_id = Definition(type, "id");
    names.name = Definition(type, "name");
    names.text = Definition(type, "text");
    names.sections = Definition(type, "sections");
    names.documents = Definition(type, "documents");
    names.outside = Definition(type, "outside");
    names.type = std::string("OT-") + kTypes[key].key;
    for (int level = 0; level < 5; ++level) {
      // Gives, for instance, "AD-low-at-C" for the low-level type at level C.
      names.levels[level] = Definition(type, (std::string("at-") + kLevels[level]).c_str());
    }
  }
  for (int d = 0; d < kDocumentCount; ++d) {
    // Has to match the ENUM-VALUE identifiers that Datatypes writes, or the values would refer to
    // nothing.
    document_values_[d] = std::string("EV-doc-") + kDocumentKinds[d].file_attribute;
  }
  for (size_t k = 0; k < std::size(kApplicabilityCodes); ++k) {
    applicability_values_[k] = std::string("EV-app-") + kApplicabilityCodes[k];
  }
}

void Exporter::Identifiable(std::string_view element, std::string_view id, std::string_view long_name) {
  // The element is left open: the caller may add further attributes before the first child, as
  // with MAX-LENGTH, and must call End().
  Begin(element);
  Attr("IDENTIFIER", id);
  Attr("LAST-CHANGE", options_.last_change);
  if (!long_name.empty()) Attr("LONG-NAME", long_name);
}

void Exporter::Header() {
  Begin("THE-HEADER");
  Begin("REQ-IF-HEADER");
  // Made from the title, so two exports under the same title carry the same header identifier.
  Attr("IDENTIFIER", "R-HEADER-" + Hex(Fnv1a(options_.title)));
  // Taken from the options, not from the clock, so the caller decides whether two exports can be
  // byte for byte the same.
  Leaf("CREATION-TIME", options_.creation_time);
  Leaf("REQ-IF-TOOL-ID", "Rurirud");
  Leaf("REQ-IF-VERSION", "1.0");
  Leaf("SOURCE-TOOL-ID", "Rurirud");
  Leaf("TITLE", options_.title);
  End();
  End();
}

void Exporter::Datatypes() {
  Begin("DATATYPES");
  Identifiable("DATATYPE-DEFINITION-STRING", "DT-string", "Text");
  Attr("MAX-LENGTH", "2147483647");
  End();
  Identifiable("DATATYPE-DEFINITION-XHTML", "DT-xhtml", "Formatted text");
  End();
  auto enumeration = [this](const char* id, const char* name,
                            const std::vector<std::pair<std::string, std::string>>& values) {
    Identifiable("DATATYPE-DEFINITION-ENUMERATION", id, name);
    Begin("SPECIFIED-VALUES");
    // Keys count from 0 anew within each enumeration, in the order the values are given.
    int key = 0;
    for (const auto& value : values) {
      Identifiable("ENUM-VALUE", value.first, value.second);
      Begin("PROPERTIES");
      Begin("EMBEDDED-VALUE");
      Attr("KEY", std::to_string(key++));
      Attr("OTHER-CONTENT", "");
      End();
      End();
      End();
    }
    End();
    End();
  };
  std::vector<std::pair<std::string, std::string>> documents;
  for (int d = 0; d < kDocumentCount; ++d) {
    // The identifier comes from the file attribute and is the same in both modes; the visible name
    // is the DO-254 or the DO-178B code, as the options say.
    documents.emplace_back(std::string("EV-doc-") + kDocumentKinds[d].file_attribute, DocumentCode(d));
  }
  enumeration("DT-documents", "Documents", documents);
  std::vector<std::pair<std::string, std::string>> levels;
  for (const char* code : kApplicabilityCodes) levels.emplace_back(std::string("EV-app-") + code, code);
  enumeration("DT-applicability", "Applicability", levels);
  End();
}

void Exporter::SpecTypes() {
  Begin("SPEC-TYPES");
  // All the types are defined, including those no object uses, so a reference to a type cannot
  // dangle.
  for (int key = 0; key < kTypeCount; ++key) {
    const TypeKey type = static_cast<TypeKey>(key);
    Identifiable("SPEC-OBJECT-TYPE", std::string("OT-") + kTypes[key].key, kTypes[key].long_name);
    Begin("SPEC-ATTRIBUTES");
    const Defaults& defaults = defaults_[key];
    // `fallback`: the enumeration values of the default, none for no default.
    auto definition = [&](const char* kind, const char* attribute, const std::string& name, const char* datatype,
                          bool multi, const std::vector<const std::string*>& fallback = {}) {
      const std::string id = Definition(type, attribute);
      Identifiable((std::string("ATTRIBUTE-DEFINITION-") + kind).c_str(), id, name);
      // MULTI-VALUED is written for enumerations alone: "true" for the documents, of which an item
      // can have several, and "false" for a level, which has one code at most.
      if (multi) Attr("MULTI-VALUED", "true");
      if (std::strcmp(kind, "ENUMERATION") == 0 && !multi) Attr("MULTI-VALUED", "false");
      Reference("TYPE", std::string("DATATYPE-DEFINITION-") + kind + "-REF", datatype);
      if (!fallback.empty()) {
        Begin("DEFAULT-VALUE");
        // A default is written by the same function as an object's own value, so the two have the
        // same form.
        EnumValue(id, fallback.data(), fallback.size());
        End();
      }
      End();
    };
    // Holds pointers into `document_values_`, which NameDefinitions must have filled before.
    std::vector<const std::string*> default_documents;
    for (int d = 0; d < kDocumentCount; ++d) {
      if (defaults.has_documents && (defaults.documents & (1u << d))) default_documents.push_back(&document_values_[d]);
    }
    definition("STRING", "id", "ReqIF.ForeignID", "DT-string", false);
    // Headings carry their title as a chapter name, the other types as a plain name; the
    // definition's identifier ends in "name" for both.
    definition("STRING", "name", type == kHeading ? "ReqIF.ChapterName" : "ReqIF.Name", "DT-string", false);
    definition("XHTML", "text", "ReqIF.Text", "DT-xhtml", false);
    // ReadImported looks for this name, and for "Documents", "Applicability at level X" and
    // "Outside references", letter for letter. A change to one of them has to be made in both
    // places.
    definition("STRING", "sections", "Section numbers", "DT-string", false);
    definition("ENUMERATION", "documents", "Documents", "DT-documents", true, default_documents);
    for (int level = 0; level < 5; ++level) {
      std::vector<const std::string*> fallback;
      // -1 stands for no default; 0 is a real code, "NN", and does get one.
      if (defaults.levels[level] >= 0) fallback.push_back(&applicability_values_[defaults.levels[level]]);
      definition("ENUMERATION", (std::string("at-") + kLevels[level]).c_str(),
                 std::string("Applicability at level ") + kLevels[level], "DT-applicability", false, fallback);
    }
    definition("STRING", "outside", "Outside references", "DT-string", false);
    End();
    End();
  }
  // These four identifiers are repeated as literals in Trees and Relations and must stay the same
  // there.
  Identifiable("SPECIFICATION-TYPE", "ST-document", "Document");
  End();
  Identifiable("SPECIFICATION-TYPE", "ST-imported", "Imported tree");
  End();
  Identifiable("SPEC-RELATION-TYPE", "RT-traces", "traces to");
  End();
  Identifiable("SPEC-RELATION-TYPE", "RT-verifies", "verifies");
  End();
  End();
}

// The values are written as markup made here, as the elements would write
// them, so that a value costs a few appends to the buffer and no more.
void Exporter::ObjectStart(std::string_view element, std::string_view id) {
  // An element begun here is also closed by hand, in ObjectEnd or by the closing markup in
  // Relations and Hierarchy, and not through End().
  out_.Raw("\n<");
  out_.Raw(element);
  out_.Raw(" IDENTIFIER=\"");
  out_.AttributeText(id);
  out_.Raw("\" LAST-CHANGE=\"");
  out_.AttributeText(options_.last_change);
  out_.Raw("\">");
}

void Exporter::StringValue(const std::string& definition, std::string_view value) {
  out_.Raw("\n<ATTRIBUTE-VALUE-STRING THE-VALUE=\"");
  // The value comes from the dataset and goes through AttributeText; the definition's identifier
  // is put together from fixed keys and can go out raw.
  out_.AttributeText(value);
  out_.Raw("\"><DEFINITION><ATTRIBUTE-DEFINITION-STRING-REF>");
  out_.Raw(definition);
  out_.Raw("</ATTRIBUTE-DEFINITION-STRING-REF></DEFINITION></ATTRIBUTE-VALUE-STRING>");
}

void Exporter::EnumValue(const std::string& definition, const std::string* const* values, size_t count) {
  out_.Raw("\n<ATTRIBUTE-VALUE-ENUMERATION><DEFINITION><ATTRIBUTE-DEFINITION-ENUMERATION-REF>");
  out_.Raw(definition);
  out_.Raw("</ATTRIBUTE-DEFINITION-ENUMERATION-REF></DEFINITION>");
  // A value without VALUES says that the object has none. It is needed where the type has a
  // default, which a reader would otherwise apply to the object.
  if (count == 0) {
    out_.Raw("</ATTRIBUTE-VALUE-ENUMERATION>");
    return;
  }
  out_.Raw("<VALUES>");
  for (size_t k = 0; k < count; ++k) {
    out_.Raw("<ENUM-VALUE-REF>");
    out_.Raw(*values[k]);
    out_.Raw("</ENUM-VALUE-REF>");
  }
  out_.Raw("</VALUES></ATTRIBUTE-VALUE-ENUMERATION>");
}

void Exporter::XhtmlValue(const std::string& definition, std::string_view text) {
  out_.Raw("\n<ATTRIBUTE-VALUE-XHTML><DEFINITION><ATTRIBUTE-DEFINITION-XHTML-REF>");
  out_.Raw(definition);
  out_.Raw("</ATTRIBUTE-DEFINITION-XHTML-REF></DEFINITION><THE-VALUE>");
  WriteTextAsXhtml(out_, text);
  out_.Raw("</THE-VALUE></ATTRIBUTE-VALUE-XHTML>");
}

void Exporter::ObjectEnd(const std::string& type) {
  // Closes the VALUES element that Object and ImportedObject open right after ObjectStart.
  out_.Raw("</VALUES>\n<TYPE><SPEC-OBJECT-TYPE-REF>");
  out_.Raw(type);
  out_.Raw("</SPEC-OBJECT-TYPE-REF></TYPE></SPEC-OBJECT>");
}

// What an imported object's text says of it, as the import wrote it:
// its type, and the attributes this export writes.
struct Exporter::ImportedFacts {
  // The views below refer to text reached through this same struct, so it is filled in place and
  // passed by reference; a copy's views would still point into the first one.
  TypeKey key = kOtherKind;
  std::string text;  // without its trace blocks
  ImportedText split;
  std::string_view sections, outside;
  uint32_t documents = 0;                // one bit per document
  int levels[5] = {-1, -1, -1, -1, -1};  // applicability codes, -1 for none
};

// False when the text names another type or attribute.
bool Exporter::ReadImported(int index, ImportedFacts& facts) {
  const DataItem& item = graph_.Item(index);
  // Copied, because the view may point into `text_`, which the next item overwrites.
  facts.text.assign(WithoutTraceBlocks(item.text, text_));
  // The import begins a text with its label's line unless the text did.
  facts.split = SplitImportedText(facts.text, graph_.FirstLabel(index));
  int key = 0;
  while (key < kTypeCount && facts.split.type != kTypes[key].long_name) ++key;
  // With an unknown type the object takes the ordinary path in Object, where its whole text is
  // written and nothing in it is lost.
  if (key == kTypeCount) return false;
  facts.key = static_cast<TypeKey>(key);
  constexpr std::string_view kLevelName = "Applicability at level ";
  for (const auto& [name, value] : facts.split.attributes) {
    if (name == "Section numbers") {
      facts.sections = value;
    } else if (name == "Outside references") {
      facts.outside = value;
    } else if (name == "Documents") {
      // Takes the names between ", " separators. For "AB, CD" the first pass covers 0 to 2 and the
      // second 4 to 6; `at` then becomes 8, past the size of 6, and the loop ends. The `<=` also
      // gives an empty name at the end its pass, so it is compared with the codes like the others.
      for (size_t at = 0; at <= value.size();) {
        const size_t end = std::min(value.find(", ", at), value.size());
        int d = 0;
        while (d < kDocumentCount && value.substr(at, end - at) != DocumentCode(d)) ++d;
        // One unknown name rejects the whole reading. The names are compared with the codes of
        // this export's mode, so the answer can depend on the do254 option.
        if (d == kDocumentCount) return false;
        facts.documents |= 1u << d;
        at = end + 2;
      }
    } else if (name.size() == kLevelName.size() + 1 && name.substr(0, kLevelName.size()) == kLevelName &&
               std::string_view(kLevels).find(name.back()) != std::string_view::npos) {
      int code = 0;
      while (code < kApplicabilityCodeCount && value != kApplicabilityCodes[code]) ++code;
      if (code == kApplicabilityCodeCount) return false;
      // The letter's position is the level: a name ending in 'B' sets levels[1].
      facts.levels[std::string_view(kLevels).find(name.back())] = code;
    } else {
      // An attribute this export has no definition for could not be written back, so the text is
      // left in one piece instead. The facts filled so far are then dropped by the callers.
      return false;
    }
  }
  return true;
}

// An imported object goes out as it came in, from what the import wrote
// into its text: its type, its label only when it was not made from the
// identifier, and the attributes this export writes.
void Exporter::ImportedObject(int index, const ImportedFacts& facts) {
  const DataItem& item = graph_.Item(index);
  // The label that the identifier alone would give. When the item's label equals it, no foreign
  // identifier is written, as the object had none of its own.
  const std::string identifier_label = LabelOf(MarkedIdentifier(item.hint, kObjectHint));
  const std::string_view label = graph_.FirstLabel(index);
  const TypeDefinitions& names = definitions_[facts.key];
  // Remembered for Verifies, which picks the relation type by the type the object came with.
  imported_key_[static_cast<size_t>(index)] = static_cast<signed char>(facts.key);
  ObjectStart("SPEC-OBJECT", ids_[index]);
  out_.Raw("\n<VALUES>");
  if (!label.empty() && label != identifier_label) StringValue(names.foreign_id, label);
  StringValue(names.name, item.title);
  XhtmlValue(names.text, facts.split.text);
  if (!facts.sections.empty()) StringValue(names.sections, facts.sections);
  // Compared with the defaults of the type read from the text, not with those of KeyOf, because
  // ObjectEnd names that type too.
  DocumentsValue(facts.key, facts.documents);
  for (int level = 0; level < 5; ++level) LevelValue(facts.key, level, facts.levels[level]);
  if (!facts.outside.empty()) StringValue(names.outside, facts.outside);
  ObjectEnd(names.type);
}

// Whether the relations from an item are "verifies" rather than "traces to".
bool Exporter::Verifies(int index) const {
  const signed char imported = imported_key_[static_cast<size_t>(index)];
  // For an imported object the type decides alone; its trace kind in this dataset is not
  // consulted.
  if (imported >= 0) return imported == kTestCase;
  const TraceKind kind = graph_.Node(index).kind;
  return kind == TraceKind::kTestCase || kind == TraceKind::kProcedure || kind == TraceKind::kResult;
}

void Exporter::Object(int index) {
  const DataItem& item = graph_.Item(index);
  if (!MarkedIdentifier(item.hint, kObjectHint).empty()) {
    ImportedFacts facts;
    // When the text cannot be taken apart, the object falls through and is written like an item of
    // this dataset.
    if (ReadImported(index, facts)) return ImportedObject(index, facts);
  }
  const TypeKey key = KeyOf(index);
  const TypeDefinitions& names = definitions_[key];
  ObjectStart("SPEC-OBJECT", ids_[index]);
  out_.Raw("\n<VALUES>");
  const std::string_view label = graph_.FirstLabel(index);
  if (!label.empty()) StringValue(names.foreign_id, label);
  StringValue(names.name, item.title);
  XhtmlValue(names.text, WithoutTraceBlocks(item.text, text_));
  std::string sections;
  // Goes through all the documents, not just the chosen ones. An item numbered 3.1 and 4.2 in two
  // documents gives "X 3.1, Y 4.2", with the documents' codes for X and Y.
  for (int d = 0; d < kDocumentCount; ++d) {
    if (item.section_numbers[d].empty()) continue;
    if (!sections.empty()) sections += ", ";
    sections += DocumentCode(d);
    sections += ' ';
    sections += item.section_numbers[d].str();
  }
  if (!sections.empty()) StringValue(names.sections, sections);
  DocumentsValue(key, DocumentsOf(item));
  for (int level = 0; level < 5; ++level) LevelValue(key, level, LevelCode(item, level));
  std::string outside;
  for (const TraceReference& reference : graph_.References(index)) {
    // References that are not resolved are kept by name in an attribute, so the file still shows
    // them.
    if (graph_.StatusOf(reference) == ReferenceStatus::kResolved) continue;
    if (!outside.empty()) outside += ", ";
    outside += graph_.Name(reference.name);
  }
  if (!outside.empty()) StringValue(names.outside, outside);
  ObjectEnd(names.type);
}

void Exporter::ChooseDefaults() {
  std::unordered_map<uint32_t, long> documents[kTypeCount];
  // The code shifted by one is the index: -1 counts in slot 0, and "Y1", code 4, in slot 5.
  long levels[kTypeCount][5][kApplicabilityCodeCount + 1] = {};  // [code + 1]: none first
  for (size_t i = 1; i < graph_.ItemCount(); ++i) {
    // The same condition as in Objects, so the objects counted are exactly those written.
    if (!exported_[i] || repeated_[i]) continue;
    const DataItem& item = graph_.Item(static_cast<int>(i));
    ImportedFacts facts;
    if (!MarkedIdentifier(item.hint, kObjectHint).empty() && ReadImported(static_cast<int>(i), facts)) {
      ++documents[facts.key][facts.documents];
      for (int level = 0; level < 5; ++level) ++levels[facts.key][level][facts.levels[level] + 1];
      continue;
    }
    const TypeKey key = KeyOf(static_cast<int>(i));
    ++documents[key][DocumentsOf(item)];
    for (int level = 0; level < 5; ++level) ++levels[key][level][LevelCode(item, level) + 1];
  }
  for (int key = 0; key < kTypeCount; ++key) {
    // The most common, the smaller value on a tie, so that the same dataset gives the same bytes.
    // On a tie with none, there is no default.
    long best = documents[key].count(0) ? documents[key][0] : 0;
    uint32_t best_value = 0;
    for (const auto& [value, count] : documents[key]) {
      // The map's order is unspecified, and the tie rule makes the result independent of it. With
      // 3 objects without documents and 5 each for masks 1 and 6, mask 1 wins whichever comes
      // first. A `best_value` of 0 means that the tie is with none, which changes nothing.
      if (value != 0 && (count > best || (count == best && best_value != 0 && value < best_value))) {
        best = count;
        best_value = value;
      }
    }
    defaults_[key].has_documents = best_value != 0;
    defaults_[key].documents = best_value;
    for (int level = 0; level < 5; ++level) {
      long most = levels[key][level][0];
      for (int code = 0; code < kApplicabilityCodeCount; ++code) {
        // The strict comparison over ascending codes keeps the smaller code on a tie, and keeps -1
        // on a tie with none.
        if (levels[key][level][code + 1] > most) {
          most = levels[key][level][code + 1];
          defaults_[key].levels[level] = code;
        }
      }
    }
  }
}

void Exporter::DocumentsValue(TypeKey key, uint32_t documents) {
  const Defaults& fallback = defaults_[key];
  // With a default, a value is left out when it equals the default, and an object without
  // documents must then say so with an empty value. Without a default, only an empty mask is left
  // out. For a default mask of 3, mask 3 writes nothing and mask 0 writes a value with no entries.
  if (fallback.has_documents ? documents == fallback.documents : documents == 0) return;
  const std::string* values[kDocumentCount];
  size_t count = 0;
  for (int d = 0; d < kDocumentCount; ++d) {
    if (documents & (1u << d)) values[count++] = &document_values_[d];
  }
  EnumValue(definitions_[key].documents, values, count);
}

void Exporter::LevelValue(TypeKey key, int level, int code) {
  // -1 means no code on the left and no default on the right, so an object without a code writes
  // nothing where its type has no default.
  if (code == defaults_[key].levels[level]) return;
  const std::string* value = code >= 0 ? &applicability_values_[code] : nullptr;
  // With no code the count is 0 and the null pointer in `value` is not followed; the empty value
  // overrides the type's default.
  EnumValue(definitions_[key].levels[level], &value, code >= 0 ? 1 : 0);
}

void Exporter::Objects() {
  Begin("SPEC-OBJECTS");
  for (size_t i = 1; i < graph_.ItemCount(); ++i) {
    if (exported_[i] && !repeated_[i]) Object(static_cast<int>(i));
  }
  End();
}

void Exporter::Relations() {
  Begin("SPEC-RELATIONS");
  // One relation per pair of objects (an object shown twice has one identifier);
  // the identifier joins the pair's, and takes a number where two pairs join
  // alike ("a--" with "b" and "a" with "--b").
  std::unordered_set<std::string> pairs, ids;
  pairs.reserve(graph_.ItemCount());
  ids.reserve(graph_.ItemCount());
  std::string pair, id;
  for (size_t i = 1; i < graph_.ItemCount(); ++i) {
    if (!exported_[i]) continue;
    const bool verifies = Verifies(static_cast<int>(i));
    for (int target : graph_.TracesTo(static_cast<int>(i))) {
      // A relation to an object that is not in the file would refer to an identifier nobody
      // defines.
      if (!exported_[static_cast<size_t>(target)]) continue;
      const std::string& target_id = ids_[static_cast<size_t>(target)];
      // The NUL keeps the pairs apart where plain joining would not: "ab" with "c" and "a" with
      // "bc" would both read "abc".
      pair.assign(ids_[i]).append(1, '\0').append(target_id);
      if (!pairs.insert(pair).second) continue;
      id.assign("L-").append(ids_[i]).append("--").append(target_id);
      // In the example above both pairs join to "L-a----b"; the second one becomes "L-a----b-2".
      for (int n = 2; !ids.insert(id).second; ++n) {
        id.assign("L-").append(ids_[i]).append("--").append(target_id).append("-").append(std::to_string(n));
      }
      ObjectStart("SPEC-RELATION", id);
      out_.Raw("<SOURCE><SPEC-OBJECT-REF>");
      out_.AttributeText(ids_[i]);
      out_.Raw("</SPEC-OBJECT-REF></SOURCE><TARGET><SPEC-OBJECT-REF>");
      out_.AttributeText(target_id);
      out_.Raw("</SPEC-OBJECT-REF></TARGET><TYPE><SPEC-RELATION-TYPE-REF>");
      out_.Raw(verifies ? "RT-verifies" : "RT-traces");
      out_.Raw("</SPEC-RELATION-TYPE-REF></TYPE></SPEC-RELATION>");
      ++relations_;
    }
  }
  End();
}

// Entries are (item, depth) in hierarchy order; an entry's children follow it, one deeper or more.
void Exporter::Hierarchy(const std::string& prefix, const std::vector<std::pair<int, int>>& entries) {
  // No CHILDREN element is written for a specification without entries.
  if (entries.empty()) return;
  // A document places each item once, under identifiers no imported one
  // shares unless an imported tree is written too.
  const bool check_ids = !imported_trees_.empty();
  out_.Raw("\n<CHILDREN>");
  std::vector<int> open;  // depths of the hierarchy entries open; each has its CHILDREN open
  std::string id;
  for (size_t k = 0; k < entries.size(); ++k) {
    const int depth = entries[k].second;
    // Closes the open entries that are not above this one. For depths 1, 2, 2, 1 the last entry
    // closes the first, while the two at depth 2 were closed as they were written. Depths may
    // skip: in 1, 3, 2 both later entries become children of the first.
    for (; !open.empty() && open.back() >= depth; open.pop_back()) out_.Raw("</CHILDREN></SPEC-HIERARCHY>");
    const std::string& object = ids_[static_cast<size_t>(entries[k].first)];
    id.assign(prefix).append(object);
    // One object placed twice in an imported tree.
    for (int n = 2; check_ids && !hierarchy_ids_.insert(id).second; ++n) {
      id.assign(prefix).append(object).append("-").append(std::to_string(n));
    }
    ObjectStart("SPEC-HIERARCHY", id);
    out_.Raw("<OBJECT><SPEC-OBJECT-REF>");
    out_.AttributeText(object);
    out_.Raw("</SPEC-OBJECT-REF></OBJECT>");
    // Looking one entry ahead decides whether to open CHILDREN, so a leaf is closed at once and
    // does not enter `open`.
    const bool has_children = k + 1 < entries.size() && entries[k + 1].second > depth;
    if (has_children) {
      out_.Raw("\n<CHILDREN>");
      open.push_back(depth);
    } else {
      out_.Raw("</SPEC-HIERARCHY>");
    }
  }
  // Closes what the last entry left open; the final line closes the outer CHILDREN.
  for (; !open.empty(); open.pop_back()) out_.Raw("</CHILDREN></SPEC-HIERARCHY>");
  out_.Raw("</CHILDREN>");
}

void Exporter::Trees() {
  Begin("SPECIFICATIONS");
  AppSettings settings;
  // DocumentNamesFor takes the mode from settings, so the names follow the export's option and not
  // the settings' own value.
  settings.do254_mode = options_.do254;
  for (int d : documents_) {
    std::vector<std::pair<int, int>> entries;
    for (size_t i = 1; i < graph_.ItemCount(); ++i) {
      const DataItem& item = graph_.Item(static_cast<int>(i));
      // `d` is a chosen document, so Choose has marked each of these items as exported and it has
      // an identifier.
      if (!item.section_numbers[d].empty()) entries.emplace_back(static_cast<int>(i), item.section_depths[d]);
    }
    const std::string id = std::string("R-SPEC-") + kDocumentKinds[d].file_attribute;
    const DocumentNames names = DocumentNamesFor(d, settings);
    Identifiable("SPECIFICATION", id, names.code + " " + names.title);
    Reference("TYPE", "SPECIFICATION-TYPE-REF", "ST-document");
    Hierarchy(std::string("H-") + kDocumentKinds[d].file_attribute + "-", entries);
    End();
  }
  // Per item below an imported tree's item: the depth of its nearest
  // imported ancestor (or itself) in the tree, 0 for none.
  std::vector<int> depth(graph_.ItemCount(), 0);
  // Marks the items of the subtree walked; cleared after each, so that the
  // work stays in the size of the subtrees, not the dataset times their number.
  std::vector<bool> inside(graph_.ItemCount(), false);
  for (int tree_item : imported_trees_) {
    std::vector<std::pair<int, int>> entries;
    inside[static_cast<size_t>(tree_item)] = true;
    // `depth` needs no clearing between trees: an item's parent gets its depth earlier in the same
    // walk, before the item reads it.
    depth[static_cast<size_t>(tree_item)] = 0;
    size_t end = static_cast<size_t>(tree_item) + 1;
    for (; end < graph_.ItemCount(); ++end) {
      const size_t i = end;
      const size_t parent = static_cast<size_t>(graph_.Node(static_cast<int>(i)).parent);
      if (!inside[parent]) break;  // pre-order: the subtree ended
      inside[i] = true;
      depth[i] = depth[parent];
      if (exported_[i] && !MarkedIdentifier(graph_.Item(static_cast<int>(i)).hint, kObjectHint).empty()) {
        // Items that are not imported objects add no level. An object under the tree item has
        // depth 1, a plain item below it keeps 1, and an object below that gets 2, so it hangs
        // directly under the first object.
        depth[i] = depth[parent] + 1;
        entries.emplace_back(static_cast<int>(i), depth[i]);
      }
    }
    // `end` is the first item outside the subtree and was not marked. Without the clearing, a
    // later tree's walk could run on into items of this one.
    std::fill(inside.begin() + tree_item, inside.begin() + static_cast<std::ptrdiff_t>(end), false);
    const DataItem& item = graph_.Item(tree_item);
    const std::string id = AsIdentifier(MarkedIdentifier(item.hint, kTreeHint));
    Identifiable("SPECIFICATION", id, item.title);
    Reference("TYPE", "SPECIFICATION-TYPE-REF", "ST-imported");
    Hierarchy("H-" + id + "-", entries);
    End();
  }
  End();
}

bool Exporter::Write(const std::string& path, ExportSummary& summary, std::string& error) {
  // The order matters: Identify, ChooseDefaults and the writers read what Choose marked,
  // ChooseDefaults also needs `repeated_` from Identify, and SpecTypes needs the names and the
  // defaults.
  Choose();
  Identify();
  NameDefinitions();
  ChooseDefaults();
  // Cleared so that an error left by an earlier call is not reported; EIO takes its place when the
  // failure sets none.
  errno = 0;
  if (!out_.Open(path)) {
    error = "cannot write " + path + ": " + std::strerror(errno ? errno : EIO);
    return false;
  }
  Begin("REQ-IF");
  Attr("xmlns", kReqifNamespace);
  Attr("xmlns:xhtml", kXhtmlNamespace);
  Header();
  Begin("CORE-CONTENT");
  Begin("REQ-IF-CONTENT");
  Datatypes();
  SpecTypes();
  // Objects must come before Relations, which needs the imported types noted on the way. The
  // sections also stand in the order that the ReqIF schema fixes.
  Objects();
  Relations();
  Trees();
  End();
  End();
  End();
  // Write failures are reported here, at the end, since the calls above return nothing. The
  // summary is left untouched in that case.
  if (!out_.Close()) {
    error = "cannot write " + path + ": " + std::strerror(errno ? errno : EIO);
    return false;
  }
  summary.objects = 0;
  // Counts distinct identifiers, so an imported object shown twice counts once. The views stay
  // valid because `ids_` no longer changes.
  std::unordered_set<std::string_view> objects;
  for (size_t i = 1; i < ids_.size(); ++i) {
    if (exported_[i]) objects.insert(ids_[i]);
  }
  summary.objects = static_cast<long>(objects.size());
  summary.relations = relations_;
  summary.spec_trees = static_cast<long>(documents_.size() + imported_trees_.size());
  return true;
}

}  // namespace

bool WriteReqif(DataItem& root, const ExportOptions& options, const std::string& path, ExportSummary& summary,
                std::string& error) {
  // Has to come before the export, because Choose selects items by their section numbers and Trees
  // takes its entries from them.
  NumberSections(root);
  Exporter exporter(root, options);
  return exporter.Write(path, summary, error);
}

}  // namespace rurirud::reqif
