// Escaping text for HTML and XML: the characters markup gives a meaning to.
#include "base/markup.h"

namespace rurirud {

const char* MarkupReference(char c) {
  switch (c) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    default:
      return nullptr;
  }
}

std::string EscapedElementText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const char* reference = c == '"' ? nullptr : MarkupReference(c);
    if (reference != nullptr)
      out += reference;
    else
      out += c;
  }
  return out;
}

}  // namespace rurirud
