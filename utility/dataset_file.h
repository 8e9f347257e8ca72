// Parsing the preprocessed dataset with libxml2.
#pragma once

#include <libxml/tree.h>

namespace rurirud::utility {

// Parses "Rurirud-utility.xml" in the current directory. Ends the process
// with status 1 when it is missing or not well-formed.
xmlDocPtr ParseDatasetFile();

}  // namespace rurirud::utility
