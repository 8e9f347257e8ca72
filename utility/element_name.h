// Turning an element name of the preprocessed dataset back into the item title.
#pragma once

#include "trace_options.h"

namespace rurirud::utility {

// Fills `title` (room for kTitleMax characters and the terminator) with the
// readable title of `name`: "_D_" at the start becomes the digit D, "_rNr_"
// the character with code N (a full stop outside 33..126), any other
// underscore a space. A longer title is cut at kTitleMax characters.
void DecodeElementName(const char* name, char (&title)[kTitleMax + 1]);

}  // namespace rurirud::utility
