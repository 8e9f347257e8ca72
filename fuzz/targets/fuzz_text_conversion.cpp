// The item text converter on arbitrary texts, in DocBook SGML and in each
// DocBook XML version (chosen by the first input byte, with the indent).
// With the top bit of that byte set, the bytes 0xF8 to 0xFF each stand for a
// tag chosen by the byte after them (inline tags in any case, opening and
// closing, listings, trace markers, unknown tags, comment and processing
// instruction openers), so that texts full of tags that do not pair come up
// often. Every converted text without a DocBook block must be well-formed
// XML made of ASCII bytes. A DocBook block is the author's own markup, which
// is written as it is only when it is well-formed: in DocBook XML every
// converted text, blocks included, must be well-formed (entity names the
// output DTD's concern).
#include <libxml/parser.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "docgen/entity_table.h"
#include "docgen/generation_context.h"
#include "docgen/output_file.h"
#include "docgen/text_conversion.h"
#include "fuzz/support/fuzz_files.h"
#include "interfaces/settings.h"

using namespace rurirud;

namespace {

// The tags the generator writes.
constexpr const char* kGeneratedTags[] = {
    "<emphasis>",
    "</emphasis>",
    "<EMPHASIS>",
    "</Emphasis>",
    "<filename>",
    "</filename>",
    "<subscript>",
    "</subscript>",
    "<programlisting>",
    "</programlisting>",
    "<PROGRAMLISTING>",
    "<trace>",
    "</trace>",
    "<bold>",
    "</bold>",
    "<!--",
    "-->",
    "<?",
    "?>",
    "<emphasis role=\"x\">",
    "<",
    ">",
    "\n",
    "<varname>",
    "</varname>",
    "<userinput>",
    "</userinput>",
    "<DocBook>",
    "</DocBook>",
    "<para>",
    "</para>",
    "<![CDATA[",
    "]]>",
    "<!DOCTYPE x>",
    "<xref linkend=a>",
    "<colspec colname=c1>",
    "</>",
    "&mdash;",
    "&",
};

// The text the converter sees: in tag mode each byte from 0xF8 on and the
// byte after it become one of the generated tags.
std::string TextOf(std::string_view input, bool tag_mode) {
  if (!tag_mode) return std::string(input);
  std::string text;
  constexpr size_t kTagCount = sizeof kGeneratedTags / sizeof kGeneratedTags[0];
  for (size_t i = 0; i < input.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(input[i]);
    if (c >= 0xF8 && i + 1 < input.size()) {
      text += kGeneratedTags[static_cast<unsigned char>(input[++i]) % kTagCount];
    } else {
      text += input[i];
    }
  }
  return text;
}

// A DocBook block carries the author's own markup, which is passed through.
bool HoldsDocBookBlock(std::string_view text) {
  static const std::string_view kMarker = "<docbook>";
  for (size_t i = 0; i + kMarker.size() <= text.size(); ++i) {
    size_t j = 0;
    while (j < kMarker.size() && std::tolower(static_cast<unsigned char>(text[i + j])) == kMarker[j]) ++j;
    if (j == kMarker.size()) return true;
  }
  return false;
}

// A document around the converted body that declares every entity name the
// converter may write, so that well-formedness is all a parse checks. Its
// external subset, never read, makes other names (an author's, in a block)
// a warning.
std::string WrapBody(const std::string& body) {
  static const std::string prologue = [] {
    std::string p = "<?xml version=\"1.0\"?>\n<!DOCTYPE section SYSTEM \"unread\" [\n";
    for (const HtmlEntity& e : kHtmlEntities) {
      if (e.code < 128) continue;  // amp, lt, gt, quot: predefined, never written by name
      p += "<!ENTITY " + std::string(e.name) + " \"&#" + std::to_string(e.code) + ";\">\n";
    }
    return p + "]>\n<section>";
  }();
  return prologue + body + "</section>\n";
}

void SilenceXmlErrors(void*, const char*, ...) {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Markup warnings and graphic copies print to standard output; the scratch
  // directory is the working directory, so graphic names resolve inside it.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  if (::chdir(fuzz::ScratchDir().c_str()) != 0) std::abort();
  xmlSetGenericErrorFunc(nullptr, SilenceXmlErrors);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kXmlVersions[] = {"4.1.2", "4.2", "4.3", "4.5"};
  const unsigned mode = data[0];
  const std::string text = TextOf(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), mode & 0x80);

  AppSettings settings;
  settings.docbook_xml = (mode & 1) != 0;
  settings.xml_public_version = kXmlVersions[(mode >> 1) & 3];
  // An output directory that does not exist, so that no graphic name
  // (absolute, or climbing with "..") can make a copy land anywhere.
  GenerationContext context{
      settings, OutputFormatFor(settings), "/nonexistent-rurirud-fuzz-output/", "", {}, {}, {}, {}, {}};
  const int indent = static_cast<int>((mode >> 3) & 7);

  const std::string path = fuzz::ScratchDir() + "/converted.txt";
  OutputFile out;
  if (!out.Open(path)) std::abort();
  const int paragraphs = ConvertItemText(out, indent, text, context);
  if (!out.Close()) std::abort();
  if (paragraphs < 0) std::abort();
  const bool blocks = HoldsDocBookBlock(text);
  // SGML blocks may hold SGML's EMPTY elements without end tag.
  if (blocks && !settings.docbook_xml) return 0;

  const std::string body = fuzz::ReadBytes(path);
  // Tags in a block are copied as typed, bytes above 0x7F included.
  for (size_t i = 0; i < body.size() && !blocks; ++i) {
    if (static_cast<unsigned char>(body[i]) >= 128) {
      std::fprintf(stderr, "non-ASCII byte %u at %zu of the converted text\n", static_cast<unsigned char>(body[i]), i);
      std::abort();
    }
  }
  const std::string document = WrapBody(body);
  xmlDocPtr parsed = xmlReadMemory(document.data(), static_cast<int>(document.size()), "converted.xml", nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (parsed == nullptr) {
    const xmlError* error = xmlGetLastError();
    std::fprintf(stderr, "converted text is not well-formed XML: %s\n--- body ---\n%s\n---\n",
                 error != nullptr && error->message != nullptr ? error->message : "?", body.c_str());
    std::abort();
  }
  xmlFreeDoc(parsed);
  return 0;
}
