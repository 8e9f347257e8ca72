// Writing an item's text as the XHTML of a ReqIF value.
#pragma once

#include <string_view>

#include "reqif/xml_out.h"

namespace rurirud::reqif {

// Writes `text` (the item text markup, trace blocks left out) as one
// xhtml:div: a line is a paragraph, the inline tags emphasis and the code,
// subscript and superscript ones become their XHTML forms (others give their
// text), a program listing preformatted text, and a DocBook block its lists,
// tables, paragraphs, listings and graphics (objects). A block that is not
// well-formed gives its text as a paragraph.
void WriteTextAsXhtml(XmlOut& out, std::string_view text);

}  // namespace rurirud::reqif
