// The trace run: open every writer, walk the dataset through the active
// writers, finish every writer, and close the files.
#pragma once

#include <libxml/tree.h>

#include "trace_options.h"

namespace rurirud::utility {

// True when at least one matrix was asked for.
bool AnyTraceRequested(const TraceOptions& options);

// Callback of the trace walk: the visit of each active writer, in order.
int DispatchWriters(TraceOptions& options, xmlNode* element);

// Runs the whole trace run from `root`. Ends the process with status 1 when
// the walk fails or an output file could not be written completely.
void RunTrace(TraceOptions& options, xmlNode* root);

}  // namespace rurirud::utility
