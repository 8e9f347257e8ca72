// The five matrix writers. Each creates its file and header in Open (0, or 1
// when the file cannot be created), gets every element of the trace walk in
// Visit (0, or 1 after writing its own error), and writes what is still
// pending in Finish. A writer whose file could not be created does nothing.
#pragma once

#include <libxml/tree.h>

#include "trace_options.h"

namespace rurirud::utility {

// Rurirud-trace-design.csv: high-level to low-level requirements.
int DesignMatrixOpen(TraceOptions& options);
int DesignMatrixVisit(TraceOptions& options, xmlNode* element);
void DesignMatrixFinish(TraceOptions& options);

// Rurirud-trace-design-full.csv: the same with the sections of both sides.
int FullDesignMatrixOpen(TraceOptions& options);
int FullDesignMatrixVisit(TraceOptions& options, xmlNode* element);
void FullDesignMatrixFinish(TraceOptions& options);

// Rurirud-trace-system.csv: system requirements from trace blocks to high-level requirements.
int SystemMatrixOpen(TraceOptions& options);
int SystemMatrixVisit(TraceOptions& options, xmlNode* element);
void SystemMatrixFinish(TraceOptions& options);

// Rurirud-trace-implement.csv: created and left empty.
int ImplementationMatrixOpen(TraceOptions& options);
int ImplementationMatrixVisit(TraceOptions& options, xmlNode* element);
void ImplementationMatrixFinish(TraceOptions& options);

// Rurirud-trace-verify.csv: requirements to the test cases that cover them.
int VerificationMatrixOpen(TraceOptions& options);
int VerificationMatrixVisit(TraceOptions& options, xmlNode* element);
void VerificationMatrixFinish(TraceOptions& options);

// Creates an output file, under a temporary name until PublishMatrixFiles;
// writes "Error: Cannot create <name>" and gives nullptr when that fails.
std::FILE* CreateMatrixFile(const char* name);

// Closes one output file; false, with "Error: Failed to write <name>", when
// it could not be written completely (a full disk, for instance).
bool CloseMatrixFile(std::FILE*& file, const char* name);

// Gives every file created in this run its own name, replacing the matrix
// of an earlier run; false when one could not be renamed (reported).
bool PublishMatrixFiles();

// Removes every file created in this run, for a run that failed.
void DiscardMatrixFiles();

}  // namespace rurirud::utility
