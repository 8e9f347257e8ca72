// The inline DocBook elements an author may type in plain text: the one list
// that text conversion passes through and the editor's markup helpers offer.
#pragma once

#include <cstddef>

namespace rurirud {

// Sorted, lower case (text conversion searches it by bisection).
inline constexpr const char* kInlineTags[] = {
    "citation",    "citetitle",  "classname",      "command",     "computeroutput", "constant",    "database",
    "emphasis",    "envar",      "errorcode",      "errorname",   "errortype",      "filename",    "firstterm",
    "function",    "hardware",   "keycap",         "keycode",     "medialabel",     "mousebutton", "option",
    "optional",    "parameter",  "programlisting", "prompt",      "property",       "replaceable", "returnvalue",
    "structfield", "structname", "subscript",      "superscript", "symbol",         "token",       "trademark",
    "type",        "userinput",  "varname",
};
inline constexpr std::size_t kLongestInlineTag = 14;  // "computeroutput", "programlisting"

}  // namespace rurirud
