// Writing an item's text as the XHTML of a ReqIF value.
#pragma once

#include <libxml/xmlwriter.h>

#include <string_view>

namespace rurirud::reqif {

// Writes `text` (the item text markup, trace blocks left out) as one
// xhtml:div: a line is a paragraph, the inline tags emphasis and the code,
// subscript and superscript ones become their XHTML forms (others give their
// text), a program listing preformatted text, and a DocBook block its lists,
// tables, paragraphs, listings and graphics (objects). A block that is not
// well-formed gives its text as a paragraph. Gives false when the writer
// failed.
bool WriteTextAsXhtml(xmlTextWriterPtr writer, std::string_view text);

}  // namespace rurirud::reqif
