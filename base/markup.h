// Escaping text for HTML and XML: the characters markup gives a meaning to.
#pragma once

#include <string>

namespace rurirud {

// The reference that stands for '&', '<', '>' or '"' in markup, or nullptr
// for any other character.
const char* MarkupReference(char c);

// Text for element content: '&', '<' and '>' as references, every other
// byte as it is.
std::string EscapedElementText(const std::string& text);

}  // namespace rurirud
