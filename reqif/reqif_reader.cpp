// Reading one ReqIF file with libxml2's streaming reader.
#include "reqif/reqif_reader.h"

#include <libxml/xmlreader.h>

#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "reqif/xhtml_text.h"

namespace rurirud::reqif {

namespace {

constexpr size_t kHeadBytes = 4096;

// The input with its first bytes read ahead, to look at the declaration.
struct HeadedInput {
  const ReadBytes* read;
  std::string head;
  size_t head_used = 0;
  bool failed = false;
};

int ReadCallback(void* context, char* buffer, int length) {
  HeadedInput& input = *static_cast<HeadedInput*>(context);
  if (input.head_used < input.head.size()) {
    const size_t n = std::min(static_cast<size_t>(length), input.head.size() - input.head_used);
    std::memcpy(buffer, input.head.data() + input.head_used, n);
    input.head_used += n;
    return static_cast<int>(n);
  }
  const long got = (*input.read)(buffer, static_cast<size_t>(length));
  if (got < 0) input.failed = true;
  return static_cast<int>(got);
}

int CloseCallback(void*) { return 0; }

bool CheckDeclaration(const std::string& head, ReadError& error) {
  if (head.empty()) {
    error.cause = "the file is empty";
    return false;
  }
  size_t at = head.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  if (head.compare(at, 5, "<?xml") != 0) {
    error.line = 1;
    error.cause = "no XML declaration: a ReqIF file begins with <?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    return false;
  }
  const size_t end = head.find("?>", at);
  const std::string declaration = head.substr(at, end == std::string::npos ? std::string::npos : end - at);
  const size_t encoding = declaration.find("encoding");
  if (encoding != std::string::npos) {
    const size_t quote = declaration.find_first_of("\"'", encoding);
    const size_t close = quote == std::string::npos ? quote : declaration.find(declaration[quote], quote + 1);
    if (close != std::string::npos) {
      std::string name = declaration.substr(quote + 1, close - quote - 1);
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

void KeepFirstError(void* context, const xmlError* problem) {
  ReadError& error = *static_cast<ReadError*>(context);
  if (!error.cause.empty() || problem == nullptr || problem->level < XML_ERR_ERROR) return;
  std::string message = problem->message ? problem->message : "a parser error";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  error.cause = "not well-formed XML: " + message;
  error.line = problem->line;
}

std::string_view View(const xmlChar* text) {
  return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

bool StartsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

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
  size_t end = text.find_last_not_of(" \t\r\n");
  text = text.substr(begin, end - begin + 1);
}

// Where the walk stands, and what it is filling.
class Walk {
 public:
  Walk(xmlTextReaderPtr reader, ReqifContent& content, ReadError& error)
      : reader_(reader), content_(content), error_(error) {}

  bool Run();

 private:
  bool Fail(const std::string& cause) {
    if (error_.cause.empty()) {
      error_.cause = cause;
      error_.line = Line();
      error_.element = stack_.empty() ? std::string() : std::string(stack_.back());
    }
    return false;
  }
  // The line of the node the reader stands on (the parser itself reads ahead).
  long Line() const {
    const xmlNode* node = xmlTextReaderCurrentNode(reader_);
    const long line = node != nullptr ? xmlGetLineNo(node) : -1;
    return line > 0 ? line : xmlTextReaderGetParserLineNumber(reader_);
  }
  std::string Attribute(const char* name) {
    xmlChar* value = xmlTextReaderGetAttribute(reader_, reinterpret_cast<const xmlChar*>(name));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
  }
  std::string_view Parent(size_t up = 1) const {
    return stack_.size() > up ? stack_[stack_.size() - 1 - up] : std::string_view();
  }
  bool Inside(std::string_view name) const {
    for (const std::string_view open : stack_) {
      if (open == name) return true;
    }
    return false;
  }
  bool NoteIdentifier(const std::string& id);
  bool StartElement(std::string_view name);
  void StartValue(std::string_view name);
  bool EndElement(std::string_view name);
  void EndReference(std::string_view name, std::string text);
  bool XhtmlNode(int type, std::string_view name);

  xmlTextReaderPtr reader_;
  ReqifContent& content_;
  ReadError& error_;
  // The open elements' names, which the reader keeps as long as it lives.
  std::vector<std::string_view> stack_;
  std::unordered_map<std::string, long> identifiers_;
  std::string reference_text_;       // of the open *-REF element
  std::string title_text_;           // of the header's TITLE
  std::vector<size_t> hierarchy_;    // open SPEC-HIERARCHY entries
  AttributeValue* value_ = nullptr;  // the open ATTRIBUTE-VALUE-* of an object
  std::unique_ptr<XhtmlToText> xhtml_;
  int xhtml_depth_ = 0;  // elements open inside an XHTML THE-VALUE
  enum class Owner { kNone, kObject, kRelation, kSpecification, kDefinition, kObjectType, kOtherType };
  Owner owner_ = Owner::kNone;
  bool in_default_ = false;
};

bool Walk::NoteIdentifier(const std::string& id) {
  if (id.empty()) return Fail("an element without IDENTIFIER");
  auto found = identifiers_.emplace(id, Line());
  if (!found.second) {
    return Fail("the identifier " + id + " is given twice (first on line " + std::to_string(found.first->second) + ")");
  }
  return true;
}

void Walk::StartValue(std::string_view name) {
  if (owner_ == Owner::kDefinition && in_default_ && !content_.definitions.empty()) {
    content_.definitions.back().default_value = Attribute("THE-VALUE");
    return;
  }
  if (owner_ != Owner::kObject || content_.objects.empty() || Parent() != "VALUES") return;
  SpecObject& object = content_.objects.back();
  object.values.emplace_back();
  value_ = &object.values.back();
  value_->line = Line();
  if (!EndsWith(name, "XHTML") && !EndsWith(name, "ENUMERATION")) value_->text = Attribute("THE-VALUE");
}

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
    if (!NoteIdentifier(content_.datatypes.back().values.back().id)) return false;
  } else if ((name == "SPEC-OBJECT-TYPE" || EndsWith(name, "-TYPE")) && parent == "SPEC-TYPES") {
    const bool object_type = name == "SPEC-OBJECT-TYPE";
    (object_type ? content_.object_types : content_.relation_types)
        .push_back(SpecType{Attribute("IDENTIFIER"), Attribute("LONG-NAME"), {}});
    owner_ = object_type ? Owner::kObjectType : Owner::kOtherType;
    if (!NoteIdentifier((object_type ? content_.object_types : content_.relation_types).back().id)) return false;
  } else if (StartsWith(name, "ATTRIBUTE-DEFINITION-") && parent == "SPEC-ATTRIBUTES") {
    AttributeDefinition definition{Attribute("IDENTIFIER"), Attribute("LONG-NAME"), KindOfSuffix(name), "", "", Line()};
    if (!NoteIdentifier(definition.id)) return false;
    if (owner_ == Owner::kObjectType) content_.object_types.back().attributes.push_back(definition.id);
    content_.definitions.push_back(std::move(definition));
    owner_ = Owner::kDefinition;
  } else if (name == "DEFAULT-VALUE" && owner_ == Owner::kDefinition) {
    in_default_ = true;
  } else if (name == "SPEC-OBJECT" && parent == "SPEC-OBJECTS") {
    content_.objects.push_back(SpecObject{Attribute("IDENTIFIER"), Attribute("LONG-NAME"), "", {}, {}, Line()});
    owner_ = Owner::kObject;
    if (!NoteIdentifier(content_.objects.back().id)) return false;
  } else if (name == "SPEC-RELATION" && parent == "SPEC-RELATIONS") {
    content_.relations.push_back(SpecRelation{Attribute("IDENTIFIER"), Attribute("LONG-NAME"), "", "", "", Line()});
    owner_ = Owner::kRelation;
    if (!NoteIdentifier(content_.relations.back().id)) return false;
  } else if (name == "SPECIFICATION" && parent == "SPECIFICATIONS") {
    content_.spec_trees.push_back(Specification{Attribute("IDENTIFIER"), Attribute("LONG-NAME"), {}, Line()});
    owner_ = Owner::kSpecification;
    if (!NoteIdentifier(content_.spec_trees.back().id)) return false;
  } else if (name == "SPEC-HIERARCHY" && owner_ == Owner::kSpecification) {
    Specification& tree = content_.spec_trees.back();
    hierarchy_.push_back(tree.entries.size());
    tree.entries.push_back(HierarchyEntry{Attribute("IDENTIFIER"), "", static_cast<int>(hierarchy_.size()), Line()});
    if (!NoteIdentifier(tree.entries.back().id)) return false;
  } else if (StartsWith(name, "ATTRIBUTE-VALUE-")) {
    StartValue(name);
  } else if (name == "THE-VALUE" && value_ != nullptr && StartsWith(parent, "ATTRIBUTE-VALUE-XHTML")) {
    xhtml_ = std::make_unique<XhtmlToText>();
    xhtml_depth_ = 0;
  }
  if (EndsWith(name, "-REF") || name == "TITLE") reference_text_.clear();
  return true;
}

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
  } else if (owner_ == Owner::kSpecification && holder == "OBJECT" && !hierarchy_.empty()) {
    content_.spec_trees.back().entries[hierarchy_.back()].object = std::move(text);
  }
}

bool Walk::EndElement(std::string_view name) {
  if (EndsWith(name, "-REF")) {
    EndReference(name, std::move(reference_text_));
    reference_text_.clear();
  } else if (name == "TITLE" && Parent() == "REQ-IF-HEADER") {
    content_.title = reference_text_;
    Trim(content_.title);
  } else if (name == "THE-VALUE" && xhtml_ && xhtml_depth_ == 0) {
    value_->text = xhtml_->Finish();
    for (const std::string& graphic : xhtml_->Graphics()) content_.objects.back().graphics.push_back(graphic);
    xhtml_.reset();
  } else if (StartsWith(name, "ATTRIBUTE-VALUE-")) {
    if (value_ != nullptr && value_->text.size() > kMaxValueBytes) {
      return Fail("a value of more than " + std::to_string(kMaxValueBytes >> 20) + " MiB");
    }
    value_ = nullptr;
  } else if (name == "DEFAULT-VALUE") {
    in_default_ = false;
  } else if (StartsWith(name, "ATTRIBUTE-DEFINITION-") && owner_ == Owner::kDefinition) {
    owner_ = Inside("SPEC-OBJECT-TYPE") ? Owner::kObjectType : Owner::kOtherType;
  } else if (name == "SPEC-HIERARCHY" && !hierarchy_.empty()) {
    hierarchy_.pop_back();
  } else if (name == "SPEC-OBJECT" || name == "SPEC-RELATION" || name == "SPECIFICATION" ||
             name == "SPEC-OBJECT-TYPE" || (EndsWith(name, "-TYPE") && Parent() == "SPEC-TYPES")) {
    owner_ = Owner::kNone;
  }
  return true;
}

// Inside an XHTML value: gives its nodes to the converter.
bool Walk::XhtmlNode(int type, std::string_view name) {
  if (type == XML_READER_TYPE_ELEMENT) {
    const bool empty = xmlTextReaderIsEmptyElement(reader_) == 1;
    std::string reference;
    if (name == "object") reference = Attribute("data");
    if (name == "img") reference = Attribute("src");
    xhtml_->Start(name, reference);
    if (empty) {
      xhtml_->End(name);
    } else {
      ++xhtml_depth_;
    }
  } else if (type == XML_READER_TYPE_END_ELEMENT) {
    xhtml_->End(name);
    --xhtml_depth_;
  } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
             type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE) {
    xhtml_->Characters(View(xmlTextReaderConstValue(reader_)));
  }
  if (xhtml_->Size() > kMaxValueBytes) {
    return Fail("an XHTML value of more than " + std::to_string(kMaxValueBytes >> 20) + " MiB");
  }
  return true;
}

bool Walk::Run() {
  int status;
  while ((status = xmlTextReaderRead(reader_)) == 1) {
    const int type = xmlTextReaderNodeType(reader_);
    const std::string_view name = View(xmlTextReaderConstLocalName(reader_));
    if (type == XML_READER_TYPE_DOCUMENT_TYPE) {
      return Fail("a document type declaration (<!DOCTYPE>), which ReqIF files do not have; its entities are not read");
    }
    if (type == XML_READER_TYPE_ENTITY_REFERENCE) return Fail("an entity reference, which is not expanded");
    const bool in_xhtml = xhtml_ && !(type == XML_READER_TYPE_END_ELEMENT && xhtml_depth_ == 0);
    if (in_xhtml) {
      if (!XhtmlNode(type, name)) return false;
      continue;
    }
    if (type == XML_READER_TYPE_ELEMENT) {
      const bool empty = xmlTextReaderIsEmptyElement(reader_) == 1;
      stack_.emplace_back(name);
      if (!StartElement(name)) return false;
      if (empty) {
        if (!EndElement(name)) return false;
        stack_.pop_back();
      }
    } else if (type == XML_READER_TYPE_END_ELEMENT) {
      if (!EndElement(name)) return false;
      if (!stack_.empty()) stack_.pop_back();
    } else if (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA) {
      if (!stack_.empty() && (EndsWith(stack_.back(), "-REF") || stack_.back() == "TITLE")) {
        reference_text_ += View(xmlTextReaderConstValue(reader_));
        if (reference_text_.size() > kMaxValueBytes) return Fail("a reference of more than 8 MiB");
      }
    }
  }
  if (status < 0) {
    if (error_.cause.empty()) Fail("not well-formed XML");
    return false;
  }
  if (content_.header_id.empty() && content_.objects.empty() && content_.spec_trees.empty() && stack_.empty() &&
      error_.cause.empty()) {
    // An input with an XML declaration and nothing else.
  }
  return true;
}

// Indexes the objects and checks that every relation and hierarchy names one.
bool Resolve(ReqifContent& content, ReadError& error) {
  for (size_t i = 0; i < content.objects.size(); ++i) content.object_index.emplace(content.objects[i].id, i);
  for (size_t i = 0; i < content.definitions.size(); ++i)
    content.definition_index.emplace(content.definitions[i].id, i);
  for (size_t i = 0; i < content.object_types.size(); ++i)
    content.object_type_index.emplace(content.object_types[i].id, i);
  for (size_t i = 0; i < content.datatypes.size(); ++i) content.datatype_index.emplace(content.datatypes[i].id, i);
  auto fail = [&](const char* element, long line, std::string cause) {
    error.element = element;
    error.line = line;
    error.cause = std::move(cause);
    return false;
  };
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
  for (const Specification& tree : content.spec_trees) {
    for (const HierarchyEntry& entry : tree.entries) {
      if (entry.object.empty()) return fail("SPEC-HIERARCHY", entry.line, "the hierarchy entry names no object");
      if (!content.object_index.count(entry.object)) {
        return fail("SPEC-HIERARCHY", entry.line,
                    "the hierarchy entry's object " + entry.object + " names no SPEC-OBJECT");
      }
    }
  }
  // Enumeration values by their names.
  std::unordered_map<std::string, const std::string*> enum_names;
  for (const Datatype& datatype : content.datatypes) {
    for (const EnumValue& value : datatype.values) enum_names.emplace(value.id, &value.long_name);
  }
  for (SpecObject& object : content.objects) {
    for (AttributeValue& value : object.values) {
      if (value.text.find('\x1f') == std::string::npos && enum_names.empty()) continue;
      auto definition = content.definition_index.find(value.definition);
      if (definition == content.definition_index.end() ||
          content.definitions[definition->second].kind != ValueKind::kEnumeration) {
        continue;
      }
      std::string names;
      size_t begin = 0;
      while (begin <= value.text.size()) {
        size_t end = value.text.find('\x1f', begin);
        if (end == std::string::npos) end = value.text.size();
        const std::string id = value.text.substr(begin, end - begin);
        auto name = enum_names.find(id);
        if (!names.empty()) names += ", ";
        names += name != enum_names.end() && !name->second->empty() ? *name->second : id;
        begin = end + 1;
      }
      value.text = names;
    }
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

bool ReadReqif(const ReadBytes& read, ReqifContent& content, ReadError& error) {
  HeadedInput input{&read, std::string(kHeadBytes, '\0')};
  long got = 0;
  size_t filled = 0;
  while (filled < kHeadBytes && (got = read(&input.head[filled], kHeadBytes - filled)) > 0) {
    filled += static_cast<size_t>(got);
  }
  if (got < 0) {
    error.cause = "the file cannot be read";
    return false;
  }
  input.head.resize(filled);
  if (!CheckDeclaration(input.head, error)) return false;
  // No entity expansion, no DTD loading, no network: the defaults, with NONET.
  xmlTextReaderPtr reader = xmlReaderForIO(ReadCallback, CloseCallback, &input, nullptr, "UTF-8", XML_PARSE_NONET);
  if (reader == nullptr) {
    error.cause = "no memory for the XML reader";
    return false;
  }
  xmlTextReaderSetStructuredErrorHandler(
      reader, [](void* arg, xmlErrorPtr problem) { KeepFirstError(arg, problem); }, &error);
  Walk walk(reader, content, error);
  bool ok = walk.Run();
  xmlFreeTextReader(reader);
  if (input.failed) {
    error.cause = "the file cannot be read to its end";
    return false;
  }
  if (ok && !error.cause.empty()) ok = false;
  return ok && Resolve(content, error);
}

}  // namespace rurirud::reqif
