// Reading one ReqIF file with libxml2's streaming reader.
#include "reqif/reqif_reader.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "reqif/identifier_lines.h"
#include "reqif/object_digest.h"
#include "reqif/xhtml_text.h"

namespace rurirud::reqif {

namespace {

// How much of the file is read before the XML parser exists, for CheckDeclaration to look at. It
// must not exceed kChunkBytes, because ReadReqif reads the head into a buffer of that size.
constexpr size_t kHeadBytes = 4096;
// 256 << 10 is 262144 bytes per read. The count is passed to xmlParseChunk as an int, so a larger
// value has to stay within that range.
constexpr size_t kChunkBytes = 256 << 10;

// Looks at the raw first bytes, before any parsing, so that a wrong kind of file gets a plain
// message instead of a parser's. Gives true when the declaration names UTF-8 or names no encoding
// at all, which in XML means UTF-8 when nothing else says otherwise.
bool CheckDeclaration(const std::string& head, ReadError& error) {
  if (head.empty()) {
    error.cause = "the file is empty";
    return false;
  }
  // Skips a UTF-8 byte order mark, three bytes long; the declaration must follow it directly, with
  // no blank or line break between.
  size_t at = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (head.compare(at, 5, "<?xml") != 0) {
    error.line = 1;
    error.cause = "no XML declaration: a ReqIF file begins with <?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    return false;
  }
  // When "?>" lies beyond the head, the rest of the head stands for the declaration.
  const size_t end = head.find("?>", at);
  const std::string declaration = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const size_t encoding = declaration.find("encoding");
  if (encoding != std::string::npos) {
    const size_t quote = declaration.find_first_of("\"'", encoding);
    // The closing quote must be the same character as the opening one, so both encoding="utf-8"
    // and encoding='utf-8' give the name utf-8, which passes once in capitals. With a quote
    // missing the name is not judged here, and the parser meets the malformed declaration itself.
    const size_t close = quote == std::string::npos ? quote : declaration.find(declaration[quote], quote + 1);
    if (close != std::string::npos) {
      std::string name = declaration.substr(quote + 1, close - quote - 1);
      // The cast to unsigned char matters: toupper is undefined for the negative values a plain
      // char can have.
      for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (name != "UTF-8" && name != "UTF8") {
        error.line = 1;
        error.cause =
            "the encoding " + declaration.substr(quote + 1, close - quote - 1) + ": ReqIF files are written in UTF-8";
        return false;
      }
    }
  }
  return true;
}

// The first cause wins: a parser error that follows from an earlier one, or from a Fail in a
// handler, does not replace it. Warnings are below XML_ERR_ERROR and do not end the reading.
void KeepFirstParserError(ReadError& error, const xmlError* problem) {
  if (!error.cause.empty() || problem == nullptr || problem->level < XML_ERR_ERROR) return;
  std::string message = problem->message ? problem->message : "a parser error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  error.cause = "not well-formed XML: " + message;
  error.line = problem->line;
}

// A null pointer from the parser becomes an empty view, so callers can compare names without
// testing for null first.
std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Works on the element names of datatypes and attribute definitions alike:
// DATATYPE-DEFINITION-REAL and ATTRIBUTE-DEFINITION-REAL both give kReal. STRING, and an ending
// not listed here, gives kString.
ValueKind KindOfSuffix(std::string_view name) {
  if (EndsWith(name, "XHTML")) return ValueKind::kXhtml;
  if (EndsWith(name, "INTEGER")) return ValueKind::kInteger;
  if (EndsWith(name, "REAL")) return ValueKind::kReal;
  if (EndsWith(name, "BOOLEAN")) return ValueKind::kBoolean;
  if (EndsWith(name, "DATE")) return ValueKind::kDate;
  if (EndsWith(name, "ENUMERATION")) return ValueKind::kEnumeration;
  return ValueKind::kString;
}

void Trim(std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) {
    text.clear();
    return;
  }
  // In place: most references have nothing to trim.
  text.erase(text.find_last_not_of(" \t\r\n") + 1);
  // The tail went first, which leaves `begin` valid: the character it points at is not blank, so
  // it was not cut.
  text.erase(0, begin);
}

// Where the walk stands, and what it is filling, fed by libxml2's SAX2 parser.
class Walk {
 public:
  Walk(ReqifContent& content, ObjectDigester& digester, ReadError& error)
      : content_(content), digester_(digester), error_(error) {}

  // Must be called before the first xmlParseChunk, since Fail and Line use the parser from inside
  // the callbacks.
  void SetParser(xmlParserCtxtPtr parser) { parser_ = parser; }
  // The error's cause doubles as the stop flag: a non-empty cause means the walk is over, and the
  // callbacks then return at once.
  bool Failed() const { return !error_.cause.empty(); }
  void KeepFirstError(const xmlError* problem) {
    KeepFirstParserError(error_, problem);
    if (Failed()) xmlStopParser(parser_);
  }
  static void Handlers(xmlSAXHandler& handler);

 private:
  // A start tag's attributes as SAX2 gives them: name, prefix, URI, value, value end.
  struct TagAttributes {
    const xmlChar** at = nullptr;
    int count = 0;
  };
  // One element on the path from the root to where the parser stands. The name is a view, not a
  // copy, so it must not be used once the parser is freed.
  struct OpenElement {
    std::string_view name;  // in the parser's dictionary, which lives as long as the parser
    long line;
  };

  // Records the first failure only, with the innermost open element and, unless a line is given,
  // the parser's current line. It returns false so that callers can end with "return Fail(...)".
  bool Fail(const std::string& cause, long line = 0) {
    if (error_.cause.empty()) {
      error_.cause = cause;
      error_.line = line > 0 ? line : Line();
      error_.element = stack_.empty() ? std::string() : std::string(stack_.back().name);
    }
    xmlStopParser(parser_);
    return false;
  }
  long Line() const { return xmlSAX2GetLineNumber(parser_); }
  std::string Attribute(const char* name) const;
  // The element being started or ended is itself on the stack, so 1 is the element around it. With
  // REQ-IF, REQ-IF-HEADER and TITLE open, Parent() is entry 3 - 1 - 1 = 1, REQ-IF-HEADER. Too
  // large an `up` gives an empty name.
  std::string_view Parent(size_t up = 1) const {
    return stack_.size() > up ? stack_[stack_.size() - 1 - up].name : std::string_view();
  }
  bool Inside(std::string_view name) const {
    for (const OpenElement& open : stack_) {
      if (open.name == name) return true;
    }
    return false;
  }
  void OnStart(std::string_view name, TagAttributes attributes);
  void OnEnd(std::string_view name);
  void OnCharacters(std::string_view text);
  bool NoteIdentifier(const std::string& id);
  bool StartElement(std::string_view name);
  void StartValue(std::string_view name);
  bool EndElement(std::string_view name);
  void EndReference(std::string_view name, std::string text);
  bool XhtmlStart(std::string_view name);
  bool XhtmlEnd(std::string_view name);
  bool FlushXhtmlText();

  xmlParserCtxtPtr parser_ = nullptr;
  ReqifContent& content_;
  ObjectDigester& digester_;
  ReadError& error_;
  // Points into the parser's own array, which is valid only during the start callback; OnStart
  // sets it and clears it again.
  TagAttributes attributes_;  // of the start tag being read
  std::vector<OpenElement> stack_;
  IdentifierLines identifiers_;
  std::string reference_text_;       // of the open *-REF element
  std::vector<size_t> hierarchy_;    // open hierarchy entries
  AttributeValue* value_ = nullptr;  // the open ATTRIBUTE-VALUE-* of an object
  // Set exactly while an XHTML THE-VALUE is open. OnStart, OnEnd and OnCharacters test it to
  // choose between the converter and the ReqIF element handling.
  std::unique_ptr<XhtmlToText> xhtml_;
  std::string xhtml_text_;  // characters not yet given to the converter: the parser splits them
  int xhtml_depth_ = 0;     // elements open inside an XHTML THE-VALUE
  // What the references and values being read belong to. The same TYPE or DEFINITION element
  // occurs in several places, and EndReference tells them apart by this and by the parent's name.
  enum class Owner { kNone, kObject, kRelation, kTree, kDefinition, kObjectType, kOtherType };
  Owner owner_ = Owner::kNone;
  bool in_default_ = false;
  AttributeValue default_value_;  // the DEFAULT-VALUE being read
};

// A missing attribute and an empty one both give "", which is why NoteIdentifier treats an empty
// identifier as a missing one.
std::string Walk::Attribute(const char* name) const {
  for (int i = 0; i < attributes_.count; ++i) {
    // SAX2 hands over five pointers per attribute, so attribute i begins at 5 * i.
    const xmlChar* const* one = attributes_.at + 5 * i;
    if (View(one[0]) != name) continue;
    // The value is not null-terminated: it runs from the fourth pointer up to the fifth.
    const std::string_view value(reinterpret_cast<const char*>(one[3]), static_cast<size_t>(one[4] - one[3]));
    // The parser leaves every "&" of a value as "&#38;", and only those.
    std::string text;
    text.reserve(value.size());
    for (size_t at = 0; at < value.size();) {
      // For the value a&#38;b, `amp` is 1: "a" and "&" are appended and the search goes on at 6,
      // giving a&b. What was already produced is not looked at again, so a value that spells out
      // such a sequence is decoded once and not twice.
      const size_t amp = value.find("&#38;", at);
      text.append(value.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
      if (amp == std::string_view::npos) break;
      text += '&';
      at = amp + 5;
    }
    return text;
  }
  return std::string();
}

// One table serves all kinds of elements, so a relation may not reuse an object's identifier
// either. Note gives 0 for a new identifier, otherwise the line where it was first seen.
bool Walk::NoteIdentifier(const std::string& id) {
  if (id.empty()) return Fail("an element without IDENTIFIER");
  const long first = identifiers_.Note(id, Line());
  if (first != 0) return Fail("the identifier " + id + " is given twice (first on line " + std::to_string(first) + ")");
  return true;
}
void Walk::StartValue(std::string_view name) {
  if (owner_ == Owner::kDefinition && in_default_ && !content_.definitions.empty()) {
    // Read as an object's value is, then kept as the definition's default.
    default_value_ = AttributeValue{content_.definitions.back().id, "", Line()};
    value_ = &default_value_;
    // Simple kinds carry their value in the attribute THE-VALUE. XHTML has a child element of that
    // name and an enumeration lists references, so their text is filled in later, by EndElement
    // and EndReference.
    if (!EndsWith(name, "XHTML") && !EndsWith(name, "ENUMERATION")) value_->text = Attribute("THE-VALUE");
    return;
  }
  // Values of trees and relations are passed over: value_ stays null, and the later steps that
  // would fill it check for that.
  if (owner_ != Owner::kObject || content_.objects.empty() || Parent() != "VALUES") return;
  SpecObject& object = content_.objects.back();
  object.values.emplace_back();
  // A pointer into a vector, good only until the next emplace_back; EndElement resets it when the
  // value's element closes.
  value_ = &object.values.back();
  value_->line = Line();
  if (!EndsWith(name, "XHTML") && !EndsWith(name, "ENUMERATION")) value_->text = Attribute("THE-VALUE");
}

// Called with the element already on the stack. Each branch tests the parent or the owner as well
// as the name, so a like-named element elsewhere is not taken. An element that no branch knows is
// skipped, but its children are still visited.
bool Walk::StartElement(std::string_view name) {
  const std::string_view parent = Parent();
  if (stack_.size() == 1 && name != "REQ-IF") {
    return Fail("not a ReqIF file: the root element is <" + std::string(name) + ">, not <REQ-IF>");
  }
  if (name == "REQ-IF-HEADER") {
    content_.header_id = Attribute("IDENTIFIER");
  } else if (StartsWith(name, "DATATYPE-DEFINITION-") && parent == "DATATYPES") {
    content_.datatypes.push_back(Datatype{Attribute("IDENTIFIER"), Attribute("LONG-NAME"), KindOfSuffix(name), {}});
    if (!NoteIdentifier(content_.datatypes.back().id)) return false;
  } else if (name == "ENUM-VALUE" && parent == "SPECIFIED-VALUES" && !content_.datatypes.empty()) {
    content_.datatypes.back().values.push_back(EnumValue{Attribute("IDENTIFIER"), Attribute("LONG-NAME")});
    const EnumValue& value = content_.datatypes.back().values.back();
    if (!NoteIdentifier(value.id)) return false;
    // The digester learns the value's name here because objects hold only the identifiers of their
    // enumeration values.
    digester_.NoteEnumValue(value.id, value.long_name);
  } else if ((name == "SPEC-OBJECT-TYPE" || EndsWith(name, "-TYPE")) && parent == "SPEC-TYPES") {
    // Every other -TYPE, such as SPECIFICATION-TYPE, goes into relation_types along with the
    // relations' types.
    const bool object_type = name == "SPEC-OBJECT-TYPE";
    (object_type ? content_.object_types : content_.relation_types)
        .push_back(SpecType{Attribute("IDENTIFIER"), Attribute("LONG-NAME"), {}});
    owner_ = object_type ? Owner::kObjectType : Owner::kOtherType;
    if (!NoteIdentifier((object_type ? content_.object_types : content_.relation_types).back().id)) return false;
  } else if (StartsWith(name, "ATTRIBUTE-DEFINITION-") && parent == "SPEC-ATTRIBUTES") {
    AttributeDefinition definition{
        Attribute("IDENTIFIER"), Attribute("LONG-NAME"), KindOfSuffix(name), "", "", Line(), {}};
    if (!NoteIdentifier(definition.id)) return false;
    // Tests owner_ while it still names the enclosing type; the branch sets it to kDefinition at
    // its end. Definitions of other types are kept in `definitions` too, but no type lists them.
    if (owner_ == Owner::kObjectType) content_.object_types.back().attributes.push_back(definition.id);
    content_.definition_index.emplace(definition.id, content_.definitions.size());
    content_.definitions.push_back(std::move(definition));
    owner_ = Owner::kDefinition;
  } else if (name == "DEFAULT-VALUE" && owner_ == Owner::kDefinition) {
    in_default_ = true;
  } else if (name == "SPEC-OBJECT" && parent == "SPEC-OBJECTS") {
    SpecObject object;
    object.id = Attribute("IDENTIFIER");
    object.long_name = Attribute("LONG-NAME");
    object.line = Line();
    content_.objects.push_back(std::move(object));
    owner_ = Owner::kObject;
    if (!NoteIdentifier(content_.objects.back().id)) return false;
    content_.object_index.emplace(content_.objects.back().id, content_.objects.size() - 1);
  } else if (name == "SPEC-RELATION" && parent == "SPEC-RELATIONS") {
    content_.relations.push_back(SpecRelation{Attribute("IDENTIFIER"), Attribute("LONG-NAME"), "", "", "", Line()});
    owner_ = Owner::kRelation;
    if (!NoteIdentifier(content_.relations.back().id)) return false;
  } else if (name == "SPECIFICATION" && parent == "SPECIFICATIONS") {
    content_.spec_trees.push_back(SpecTree{Attribute("IDENTIFIER"), Attribute("LONG-NAME"), {}, Line()});
    owner_ = Owner::kTree;
    if (!NoteIdentifier(content_.spec_trees.back().id)) return false;
  } else if (name == "SPEC-HIERARCHY" && owner_ == Owner::kTree) {
    SpecTree& tree = content_.spec_trees.back();
    // An index and not a pointer, because further entries are appended while this one is open. The
    // depth is the number of open entries including this one: 1 for a direct child of the tree, 2
    // for an entry inside it.
    hierarchy_.push_back(tree.entries.size());
    tree.entries.push_back(HierarchyEntry{"", 0, static_cast<int>(hierarchy_.size()), Line()});
    // The entry's own identifier is checked for repeats but not kept; an entry is known by the
    // object it places.
    if (!NoteIdentifier(Attribute("IDENTIFIER"))) return false;
  } else if (StartsWith(name, "ATTRIBUTE-VALUE-")) {
    StartValue(name);
  } else if (name == "THE-VALUE" && value_ != nullptr && StartsWith(parent, "ATTRIBUTE-VALUE-XHTML")) {
    // Without an open value, as in a tree's XHTML attribute, no converter is made and the markup
    // passes through as unknown elements.
    xhtml_ = std::make_unique<XhtmlToText>();
    xhtml_depth_ = 0;
  }
  if (EndsWith(name, "-REF") || name == "TITLE") reference_text_.clear();
  return true;
}

// `name` is the reference element that is closing and Parent() the element holding it, since the
// stack is popped only after EndElement returns.
void Walk::EndReference(std::string_view name, std::string text) {
  Trim(text);
  const std::string_view holder = Parent();
  if (owner_ == Owner::kObject && !content_.objects.empty()) {
    SpecObject& object = content_.objects.back();
    if (holder == "TYPE" && name == "SPEC-OBJECT-TYPE-REF") {
      object.type = std::move(text);
    } else if (value_ != nullptr && holder == "DEFINITION") {
      value_->definition = std::move(text);
    } else if (value_ != nullptr && name == "ENUM-VALUE-REF") {
      // Two references A and B give A\x1fB. XML 1.0 does not allow this control character in a
      // document, so it cannot be part of an identifier.
      if (!value_->text.empty()) value_->text += '\x1f';  // joined once the names are known
      value_->text += text;
    }
  } else if (owner_ == Owner::kRelation && !content_.relations.empty()) {
    SpecRelation& relation = content_.relations.back();
    if (holder == "SOURCE") relation.source = std::move(text);
    if (holder == "TARGET") relation.target = std::move(text);
    if (holder == "TYPE") relation.type = std::move(text);
  } else if (owner_ == Owner::kDefinition && holder == "TYPE" && !content_.definitions.empty()) {
    content_.definitions.back().datatype = std::move(text);
  } else if (owner_ == Owner::kDefinition && value_ == &default_value_ && name == "ENUM-VALUE-REF") {
    if (!value_->text.empty()) value_->text += '\x1f';
    value_->text += text;
  } else if (owner_ == Owner::kTree && holder == "OBJECT" && !hierarchy_.empty()) {
    // Uses the innermost open entry, which may not be the last in `entries`: if the object is
    // named after the entry's children, those have been appended in between.
    content_.spec_trees.back().entries[hierarchy_.back()].object = std::move(text);
  }
}

bool Walk::EndElement(std::string_view name) {
  if (EndsWith(name, "-REF")) {
    EndReference(name, std::move(reference_text_));
    // The string was moved from, which leaves its content unspecified, so it is emptied
    // explicitly.
    reference_text_.clear();
  } else if (name == "TITLE" && Parent() == "REQ-IF-HEADER") {
    content_.title = reference_text_;
    Trim(content_.title);
  } else if (name == "THE-VALUE" && xhtml_) {
    if (!FlushXhtmlText()) return false;
    // value_ is not null here: THE-VALUE made the converter only with a value open, and elements
    // inside the markup do not reach StartValue or EndElement.
    value_->text = xhtml_->Finish();
    std::vector<std::string>& graphics =
        value_ == &default_value_ ? content_.definitions.back().default_graphics : content_.objects.back().graphics;
    for (const std::string& graphic : xhtml_->Graphics()) graphics.push_back(graphic);
    xhtml_.reset();
  } else if (StartsWith(name, "ATTRIBUTE-VALUE-")) {
    // The element is still on the stack, so the error can give the line where the value begins and
    // not the one where it ends.
    if (value_ != nullptr && value_->text.size() > kMaxValueBytes) {
      return Fail("a value of more than " + std::to_string(kMaxValueBytes >> 20) + " MiB", stack_.back().line);
    }
    if (value_ == &default_value_) content_.definitions.back().default_value = std::move(default_value_.text);
    value_ = nullptr;
  } else if (name == "DEFAULT-VALUE") {
    in_default_ = false;
  } else if (StartsWith(name, "ATTRIBUTE-DEFINITION-") && owner_ == Owner::kDefinition) {
    // The definition had replaced the type as owner. The stack tells which sort of type is still
    // open, so the type's next definition is listed under the right one.
    owner_ = Inside("SPEC-OBJECT-TYPE") ? Owner::kObjectType : Owner::kOtherType;
  } else if (name == "SPEC-HIERARCHY" && !hierarchy_.empty()) {
    hierarchy_.pop_back();
  } else if (name == "SPEC-OBJECT" || name == "SPEC-RELATION" || name == "SPECIFICATION" ||
             name == "SPEC-OBJECT-TYPE" || (EndsWith(name, "-TYPE") && Parent() == "SPEC-TYPES")) {
    // A type's roles are known once it is complete, and an object's item once its values are.
    if (name == "SPEC-OBJECT-TYPE" && owner_ == Owner::kObjectType) {
      content_.object_type_index.emplace(content_.object_types.back().id, content_.object_types.size() - 1);
    } else if (name == "SPEC-OBJECT" && owner_ == Owner::kObject) {
      // An object left with `digested` false here is digested by Resolve, with the flag true, when
      // the whole file has been read.
      digester_.Digest(content_.objects.back(), false);
    }
    // From here on a stray reference is not taken for part of the element that just closed.
    owner_ = Owner::kNone;
  }
  return true;
}

// Gives the characters met since the last element of an XHTML value to the converter.
bool Walk::FlushXhtmlText() {
  if (!xhtml_text_.empty()) {
    xhtml_->Characters(xhtml_text_);
    xhtml_text_.clear();
  }
  // Measures what the converter has built up, at every element boundary, so an oversized value
  // ends the reading long before its closing tag.
  if (xhtml_->Size() > kMaxValueBytes) {
    return Fail("an XHTML value of more than " + std::to_string(kMaxValueBytes >> 20) + " MiB");
  }
  return true;
}

bool Walk::XhtmlStart(std::string_view name) {
  // The characters before a tag must reach the converter before the tag does, or the text would
  // move to the wrong side of it.
  if (!FlushXhtmlText()) return false;
  std::string reference;
  if (name == "object") reference = Attribute("data");
  if (name == "img") reference = Attribute("src");
  xhtml_->Start(name, reference);
  ++xhtml_depth_;
  return true;
}

bool Walk::XhtmlEnd(std::string_view name) {
  if (!FlushXhtmlText()) return false;
  xhtml_->End(name);
  --xhtml_depth_;
  return true;
}

void Walk::OnStart(std::string_view name, TagAttributes attributes) {
  if (Failed()) return;
  attributes_ = attributes;
  // THE-VALUE itself is on the stack, since the converter is made while it is being started.
  // Elements inside it are counted in xhtml_depth_ and not stacked, so Parent() is unaffected by
  // the markup.
  if (xhtml_) {
    XhtmlStart(name);
  } else {
    stack_.push_back(OpenElement{name, Line()});
    StartElement(name);
  }
  attributes_ = TagAttributes{};
}

void Walk::OnEnd(std::string_view name) {
  if (Failed()) return;
  // For THE-VALUE holding a div with a p inside, the depth goes 1, 2, 1, 0. The next end tag, at
  // depth 0, is that of THE-VALUE and goes to EndElement.
  if (xhtml_ && xhtml_depth_ > 0) {
    XhtmlEnd(name);
    return;
  }
  if (EndElement(name) && !stack_.empty()) stack_.pop_back();
}

void Walk::OnCharacters(std::string_view text) {
  if (Failed()) return;
  if (xhtml_) {
    xhtml_text_ += text;
    // One long run of characters without a tag would otherwise pile up unchecked, as the size is
    // tested only when flushing.
    if (xhtml_text_.size() > kMaxValueBytes) FlushXhtmlText();
  } else if (!stack_.empty() && (EndsWith(stack_.back().name, "-REF") || stack_.back().name == "TITLE")) {
    reference_text_ += text;
    if (reference_text_.size() > kMaxValueBytes) Fail("a reference of more than 8 MiB");
  }
}

void Walk::Handlers(xmlSAXHandler& handler) {
  // Handlers not set below stay null, and libxml2 skips those events; it builds no document tree
  // in memory.
  std::memset(&handler, 0, sizeof handler);
  handler.initialized = XML_SAX2_MAGIC;
  // Only the local name is passed on. The prefix is dropped, so xhtml:div and div are the same to
  // the walk.
  handler.startElementNs = [](void* walk, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**,
                              int count, int, const xmlChar** attributes) {
    static_cast<Walk*>(walk)->OnStart(View(name), TagAttributes{attributes, count});
  };
  handler.endElementNs = [](void* walk, const xmlChar* name, const xmlChar*, const xmlChar*) {
    static_cast<Walk*>(walk)->OnEnd(View(name));
  };
  handler.characters = [](void* walk, const xmlChar* text, int length) {
    static_cast<Walk*>(walk)->OnCharacters(
        std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(length)));
  };
  // CDATA and blanks between elements count as ordinary characters, so neither gets lost from an
  // XHTML value.
  handler.cdataBlock = handler.characters;
  handler.ignorableWhitespace = handler.characters;
  handler.internalSubset = [](void* walk, const xmlChar*, const xmlChar*, const xmlChar*) {
    static_cast<Walk*>(walk)->Fail(
        "a document type declaration (<!DOCTYPE>), which ReqIF files do not have; its entities are not read");
  };
  handler.reference = [](void* walk, const xmlChar*) {
    static_cast<Walk*>(walk)->Fail("an entity reference, which is not expanded");
  };
  handler.serror = [](void* walk, xmlErrorPtr problem) { static_cast<Walk*>(walk)->KeepFirstError(problem); };
}

// Indexes what the walk did not, checks that every relation and hierarchy
// names an object, and digests the objects that could not be as they ended.
bool Resolve(ReqifContent& content, ObjectDigester& digester, ReadError& error) {
  // emplace leaves entries the walk already made as they are.
  for (size_t i = 0; i < content.objects.size(); ++i) content.object_index.emplace(content.objects[i].id, i);
  for (size_t i = 0; i < content.definitions.size(); ++i)
    content.definition_index.emplace(content.definitions[i].id, i);
  for (size_t i = 0; i < content.object_types.size(); ++i)
    content.object_type_index.emplace(content.object_types[i].id, i);
  for (size_t i = 0; i < content.datatypes.size(); ++i) content.datatype_index.emplace(content.datatypes[i].id, i);
  // The walk's stack is gone by now, so each failure names its element and the line saved when it
  // was read.
  auto fail = [&](const char* element, long line, std::string cause) {
    error.element = element;
    error.line = line;
    error.cause = std::move(cause);
    return false;
  };
  // Done after the walk because a relation or hierarchy may stand before the objects it names. The
  // importer relies on this check: it looks up both ends with object_index.at, which throws for an
  // unknown identifier.
  for (const SpecRelation& relation : content.relations) {
    for (const std::string* end : {&relation.source, &relation.target}) {
      const char* which = end == &relation.source ? "SOURCE" : "TARGET";
      if (end->empty()) return fail("SPEC-RELATION", relation.line, std::string("the relation has no ") + which);
      if (!content.object_index.count(*end)) {
        return fail("SPEC-RELATION", relation.line,
                    std::string("the relation's ") + which + " " + *end + " names no SPEC-OBJECT");
      }
    }
  }
  for (SpecTree& tree : content.spec_trees) {
    for (HierarchyEntry& entry : tree.entries) {
      if (entry.object.empty()) return fail("SPEC-HIERARCHY", entry.line, "the hierarchy entry names no object");
      auto object = content.object_index.find(entry.object);
      if (object != content.object_index.end()) {
        // From here on an entry reaches its object by position, without another lookup.
        entry.index = object->second;
      } else {
        return fail("SPEC-HIERARCHY", entry.line,
                    "the hierarchy entry's object " + entry.object + " names no SPEC-OBJECT");
      }
    }
  }
  for (SpecObject& object : content.objects) {
    if (!object.digested) digester.Digest(object, true);
  }
  return true;
}

}  // namespace

std::string DescribeReadError(const ReadError& error) {
  std::string text;
  if (error.line > 0) text = "line " + std::to_string(error.line) + ", ";
  if (!error.element.empty()) text += "in <" + error.element + ">, ";
  return text + error.cause;
}

// Reads the head, checks its declaration, feeds the parser chunk by chunk while the walk fills
// `content`, then resolves the references. `error` must come in with an empty cause, or the walk
// counts as failed from the start. After a false return `content` may be partly filled.
bool ReadReqif(const ReadBytes& read, ReqifContent& content, ReadError& error) {
  std::string buffer(kChunkBytes, '\0');
  long got = 0;
  size_t filled = 0;
  // `read` may give fewer bytes than asked for, so it is called until the head is full, the file
  // ends (0) or reading fails (negative).
  while (filled < kHeadBytes && (got = read(&buffer[filled], kHeadBytes - filled)) > 0) {
    filled += static_cast<size_t>(got);
  }
  if (got < 0) {
    error.cause = "the file cannot be read";
    return false;
  }
  if (!CheckDeclaration(buffer.substr(0, filled), error)) return false;
  ObjectDigester digester(content);
  Walk walk(content, digester, error);
  xmlSAXHandler handler;
  Walk::Handlers(handler);
  // No entity expansion, no DTD loading, no network: the defaults, with NONET.
  xmlParserCtxtPtr parser = xmlCreatePushParserCtxt(&handler, &walk, buffer.data(), static_cast<int>(filled), nullptr);
  if (parser == nullptr) {
    error.cause = "no memory for the XML parser";
    return false;
  }
  xmlCtxtUseOptions(parser, XML_PARSE_NONET);
  walk.SetParser(parser);
  bool read_failed = false;
  while (!walk.Failed()) {
    got = read(buffer.data(), buffer.size());
    if (got < 0) read_failed = true;
    if (got <= 0) break;
    xmlParseChunk(parser, buffer.data(), static_cast<int>(got), 0);
  }
  // The closing call tells the parser that no more input comes, which is how a document cut off in
  // the middle is noticed. It also parses a file that fitted wholly into the head.
  if (!walk.Failed() && !read_failed) xmlParseChunk(parser, nullptr, 0, 1);
  // Taken before the parser is freed. After that the walk is asked only whether it failed, as its
  // element names pointed into the parser's dictionary.
  const bool well_formed = parser->wellFormed != 0;
  xmlFreeParserCtxt(parser);
  if (read_failed) {
    error.cause = "the file cannot be read to its end";
    return false;
  }
  if (!walk.Failed() && !well_formed) error.cause = "not well-formed XML";
  return !walk.Failed() && Resolve(content, digester, error);
}

}  // namespace rurirud::reqif
