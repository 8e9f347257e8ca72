// Rewrites the dataset file into "Rurirud-utility.xml" with sed, so that an
// XML parser accepts the element names the dataset writer produces.
#pragma once

#include "trace_options.h"

namespace rurirud::utility {

constexpr char kPreprocessedFile[] = "Rurirud-utility.xml";

// Runs the three sed filters over the dataset file into kPreprocessedFile in
// the current directory. Ends the process with status 1 when sed cannot be
// started or does not exit with status 0.
void PreprocessDataset(const TraceOptions& options);

}  // namespace rurirud::utility
