// The banner, the command line and the usage text of Rurirud-utility.
#pragma once

#include "trace_options.h"

namespace rurirud::utility {

// Writes the two banner lines to standard error.
void WriteBanner();

// Sets the defaults of `options`, then reads the arguments after the program
// name. Ends the process with status 0 after the usage asked for by --help or
// -h, and with status 1 on every command-line error.
void ParseCommandLine(TraceOptions& options, int argc, char** argv);

// Writes the usage text to standard output.
void WriteUsage();

}  // namespace rurirud::utility
