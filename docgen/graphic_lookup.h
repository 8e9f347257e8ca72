// Where the graphics a document refers to are found: beside the dataset,
// then in the working directory.
#pragma once

#include <string>

#include "docgen/generation_context.h"

namespace rurirud {

// Copies the graphic `name` into the output directory from the dataset's
// folder, or, when none of its variants is there, from the working
// directory. When it is in neither, gives one warning naming the graphic
// and `referrer`, the item that refers to it; the document keeps its reference.
void CopyReferencedGraphic(const std::string& name, const GenerationContext& context, const std::string& referrer);

}  // namespace rurirud
