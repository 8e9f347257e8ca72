// Validates generated DocBook documents with the real validators, offline:
// SGML with onsgmls against the DocBook 3.1 DTD of the docbook package, XML
// with xmllint against the docbook-xml DTD of the document's version, found
// through the system's own XML catalog as any DocBook user's tools find it.
// Renders XML documents with the docbook-xsl HTML stylesheet as well.
#pragma once

#include <string>

namespace rurirud::testing {

// "" when the document is valid, otherwise the validator's messages (or a
// line saying why it could not be validated). ".sgml" files are SGML; other
// files are XML when their document type names a DocBook XML public identifier.
std::string ValidateDocbookFile(const std::string& path);

// Validates every "*.sgml" and DocBook "*.xml" file of `directory` (not
// Sections.xml); "" when all are valid, otherwise each failure with its file name.
// `count`, when given, receives the number of documents validated.
std::string ValidateDocbookDirectory(const std::string& directory, int* count = nullptr);

// Renders a DocBook XML document to `html_path` with the docbook-xsl HTML
// stylesheet through xsltproc, offline; "" when that succeeds without a
// single error or warning line, otherwise what xsltproc said.
std::string RenderDocbookHtml(const std::string& path, const std::string& html_path);

}  // namespace rurirud::testing
