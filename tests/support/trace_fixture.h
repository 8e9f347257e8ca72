// A small DO-178 dataset whose trace has one planted gap of each kind, for the trace matrix tests.
#pragma once

#include <string>

namespace rurirud::testing {

// Two high-level requirements ([SR1] traced all the way; [SR2] with no
// system requirement, no low-level requirement and no test case), two
// low-level requirements ([SL2] names no source file), one test case that
// also names the label [SR99], which no item carries.
std::string TraceGapsDataset();

}  // namespace rurirud::testing
