// What a DocBook document may not carry into the published site: anything
// that makes the stylesheets read a file or a page run code or leave the site.
#pragma once

#include <libxml/tree.h>

#include <string>
#include <vector>

namespace rurirud::publish {

// Whether a link target may stand in a page: an http, https or mailto URL, a
// relative reference or a reference into the page ("#id"). The scheme is
// read as a browser reads it: white space and control characters around the
// text, and tabs and line breaks inside it, do not count.
bool IsSafeLinkTarget(const std::string& url);

// Takes out of `doc`, in place: processing instructions that include files
// (<?dbhtml-include href=...?>); links to other targets (ulink, link and
// any href attribute), which become their text; event handler attributes
// (onclick ...) and styles that fetch or run something; xml:base; entity
// references to files; elements of other vocabularies (inline SVG,
// MathML), which the stylesheets would copy as they are. Gives one warning
// per thing taken out, naming `document` and the section it stood in.
std::vector<std::string> RemoveActiveContent(xmlDoc* doc, const std::string& document);

}  // namespace rurirud::publish
