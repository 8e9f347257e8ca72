/*
 * Gathers the project-wide values from the item tree and writes them as the document type
 * declaration and header that open a document. WriteFrontMatter collects the values afresh on each
 * call; only the identifier depends on which document is asked for. The legal notice and the
 * identifier text stay pointers into the tree, which must therefore outlive the values. What has
 * been warned of and checked is kept in the context, so it carries over from one document to the
 * next.
 */
#include "docgen/front_matter.h"

#include <list>
#include <string>

#include "base/format.h"
#include "docgen/graphic_lookup.h"
#include "docgen/text_conversion.h"

namespace rurirud {

namespace {

// A value counts when the item has a text that does not begin with "TBD".
bool Counts(const DataItem& item) { return !item.text.empty() && item.text.compare(0, 3, "TBD") != 0; }

// A text that does not count leaves the value alone, so with repeated items the last counting one
// wins: "1.0" followed by "TBD" stays "1.0".
void Take(const DataItem& item, std::string& value) {
  if (Counts(item)) value = item.text;
}

// The places of the front-matter fields for their warnings. Every document
// writes the same values, so a field is named only the first time the
// build writes it, and is silent after.
class FieldPlaces {
 public:
  // Only a reference is kept, so the context must outlive this object.
  explicit FieldPlaces(const GenerationContext& context) : context_(context) {}
  FieldPlaces(const FieldPlaces&) = delete;
  FieldPlaces& operator=(const FieldPlaces&) = delete;

  // `field` as the dataset's item type names it ("Company_Name").
  WarningPlace Of(const std::string& field) {
    // "Company_Name" becomes "the Company Name field of the front matter".
    std::string name = field;
    for (char& c : name) c = c == '_' ? ' ' : c;
    names_.push_back("the " + name + " field of the front matter");
    const WarningPlace place(names_.back());
    // The insertion succeeds only for a field not yet in the set. The product name, written up to
    // three times in one header, thus gets a speaking place the first time and silenced ones
    // afterwards.
    return context_.warned_fields.insert(field).second ? place : place.Silenced();
  }

 private:
  const GenerationContext& context_;
  // A list, because adding to it never moves the strings already there; a vector could relocate
  // them and leave earlier places dangling.
  std::list<std::string> names_;  // the names the places point into
};

}  // namespace

FrontMatterValues CollectFrontMatter(const DataItem& root, const std::string& identifier_key) {
  FrontMatterValues values;
  const DataItem* group = root.child;
  // A group of the right type but without children is passed over, and the search goes on to the
  // next one.
  while (group != nullptr && !(group->type == "Project_Overall_Information" && group->child != nullptr)) {
    group = group->next;
  }
  if (group == nullptr) return values;
  const std::string identifier_type = identifier_key + "_Identifier";
  for (const DataItem* item = group->child; item != nullptr; item = item->next) {
    const std::string& type = item->type;
    if (type == "Company_Name") {
      Take(*item, values.company);
    } else if (type == "Project_Name") {
      Take(*item, values.product);
    } else if (type == "Author") {
      Take(*item, values.author);
    } else if (type == "Document_Version") {
      Take(*item, values.version);
      for (const DataItem* c = item->child; c != nullptr; c = c->next) {
        if (c->type != identifier_type) continue;
        // Set before the text is judged, so that an identifier still reading "TBD" is reported
        // too, although it stays out of the header.
        values.identifier_item_text = &c->text;
        Take(*c, values.identifier);
        break;  // the first one decides, counting or not
      }
    } else if (type == "Publication_Date") {
      Take(*item, values.date);
    } else if (type == "Copyright") {
      for (const DataItem* c = item->child; c != nullptr; c = c->next) {
        if (c->type == "Years") Take(*c, values.year);
        if (c->type == "Holder") Take(*c, values.holder);
      }
    } else if (type == "Legal_Notice") {
      // Points at the item's own text, which is converted later as a whole rather than as one
      // line.
      if (Counts(*item)) values.legal_notice = &item->text;
    } else if (type == "Figure") {
      for (const DataItem* c = item->child; c != nullptr; c = c->next) {
        if (c->type == "Filename") Take(*c, values.graphic);
      }
    }
  }
  return values;
}

bool WriteFrontMatter(OutputFile& out, const DataItem& root, const std::string& title, const std::string& code,
                      const std::string& identifier_key, const GenerationContext& context) {
  const OutputFormat& format = context.format;
  const FrontMatterValues values = CollectFrontMatter(root, identifier_key);
  if (values.identifier_item_text != nullptr) {
    context.diagnostics.Line(DiagnosticKind::kProgress,
                             Format("XXXX_Identifier \"%s\"", values.identifier_item_text->c_str()));
  }
  const bool bare_product = context.settings.no_product_name;
  FieldPlaces places(context);
  // The opening and closing strings go out as they are, markup included; only the value passes
  // through text conversion.
  auto line = [&](const char* open, const std::string& value, const char* field, const char* close) {
    out.Write(open);
    WriteInlineText(out, value, format, context.diagnostics, places.Of(field));
    out.Write(close);
  };
  // With the product "Alpha" the title starts "<productname>Alpha</productname>, ", or just
  // "Alpha, " when the settings ask for no productname tags. Without a product nothing is written,
  // not even the comma.
  auto product_prefix = [&]() {
    if (values.product.empty()) return;
    if (!bare_product) out.Write("<productname>");
    WriteInlineText(out, values.product, format, context.diagnostics, places.Of("Project_Name"));
    out.Write(bare_product ? ", " : "</productname>, ");
  };

  // The public and system identifiers take separate versions, which may differ. The element opened
  // here must match the one closed at the end: articleinfo for XML, artheader for SGML.
  if (format.xml) {
    out.Write("<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook XML V");
    out.Write(format.public_version);
    out.Write("//EN\" \"http://www.oasis-open.org/docbook/xml/");
    out.Write(format.system_version);
    out.Write("/docbookx.dtd\">\n");
    out.Write("<article>\n <articleinfo>\n");
  } else {
    out.Write("<!DOCTYPE article PUBLIC \"-//OASIS//DTD DocBook V3.1//EN\">\n");
    out.Write("<article>\n <artheader>\n");
  }
  if (!values.company.empty()) line("  <corpname>", values.company, "Company_Name", "</corpname>\n");
  if (!values.product.empty()) {
    // Without its productname tags the name still needs an element of its
    // own: bare text inside the header is refused by every DocBook DTD.
    if (bare_product)
      line("  <bibliomisc>", values.product, "Project_Name", "</bibliomisc>\n");
    else
      line("  <productname>", values.product, "Project_Name", "</productname>\n");
  }
  out.Write("  <title>");
  product_prefix();
  WriteInlineText(out, title, format, context.diagnostics);
  out.Write("</title>\n");
  out.Write("  <titleabbrev>");
  product_prefix();
  WriteInlineText(out, code, format, context.diagnostics);
  out.Write("</titleabbrev>\n");
  if (!values.author.empty()) line("  <corpauthor>", values.author, "Author", "</corpauthor>\n");
  // Either value is enough for the element. The two are written back to back, so "1.2" and "-SDP"
  // come out as "1.2-SDP".
  if (!values.version.empty() || !values.identifier.empty()) {
    out.Write("  <releaseinfo>");
    WriteInlineText(out, values.version, format, context.diagnostics, places.Of("Document_Version"));
    WriteInlineText(out, values.identifier, format, context.diagnostics, places.Of(identifier_key + "_Identifier"));
    out.Write("</releaseinfo>\n");
  }
  if (!values.date.empty()) line("  <pubdate>", values.date, "Publication_Date", "</pubdate>\n");
  if (!values.year.empty() && !values.holder.empty()) {
    line("  <copyright><year>", values.year, "Copyright_Years", "</year>");
    line("<holder>", values.holder, "Copyright_Holder", "</holder></copyright>\n");
  }
  if (values.legal_notice != nullptr) {
    out.Write("  <legalnotice>\n");
    // The legal notice is the same in every document, so the context remembers its passed check. A
    // result of 0 brings in the placeholder paragraph, since DocBook does not allow an empty
    // legalnotice.
    if (ConvertItemText(out, 3, *values.legal_notice, context, places.Of("Legal_Notice"), true,
                        &context.checked_legal_notice) == 0) {
      if (!out.Write("   <para>(TBD)</para>")) return false;
    }
    out.Write("  </legalnotice>\n");
  }
  if (!values.graphic.empty()) {
    // Takes the raw name, as files are looked up by it; only the attribute below gets the
    // converted form. The reference is written whether or not a file was found.
    CopyReferencedGraphic(values.graphic, context, "the title page's Figure item");
    out.Write("  <graphic fileref=\"");
    WriteAttributeValue(out, values.graphic);
    out.Write("\" align=\"center\"></graphic>\n");
  }
  out.Write(format.xml ? " </articleinfo>\n" : " </artheader>\n");
  return true;
}

}  // namespace rurirud
