// Where the graphics a document refers to are found: beside the dataset,
// then in the working directory.
#include "docgen/graphic_lookup.h"

#include "base/format.h"
#include "docgen/text_conversion.h"

namespace rurirud {

void CopyReferencedGraphic(const std::string& name, const GenerationContext& context, const std::string& referrer) {
  // A build started from another folder still finds the graphics that lie
  // beside the dataset, as the author keeps them.
  if (!context.dataset_directory.empty()) {
    const int found = CopyGraphic(name, context.output_directory, context.diagnostics, context.dataset_directory);
    if (found != 0) return;
  }
  if (CopyGraphic(name, context.output_directory, context.diagnostics) != 0) return;
  if (!context.missing_graphics.insert(name + '\n' + referrer).second) return;
  context.diagnostics.Line(
      DiagnosticKind::kGraphic,
      Format("Warning: graphic \"%s\" of %s was found neither beside the dataset nor in the current folder "
             "(as %s.jpg, %s.eps or %s); the document refers to it all the same.",
             name.c_str(), referrer.c_str(), name.c_str(), name.c_str(), name.c_str()));
}

}  // namespace rurirud
