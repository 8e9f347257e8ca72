// What the matrix writers share: which elements count as high-level and
// low-level, and collecting an element's requirements into a fixed list.
#pragma once

#include <string_view>

#include "trace_options.h"

namespace rurirud::utility {

// The element just numbered belongs to the requirements document and lies
// inside the high-section range, if one was given.
bool IsHighLevelElement(const TraceOptions& options);
// The element just numbered belongs to the design document and lies inside
// the low-section range, if one was given.
bool IsLowLevelElement(const TraceOptions& options);

// Stores every match of `label` in `text` into `list`; when there is none and
// `section_pattern` matches, the section number `section` is the one
// requirement. Writes its own error and gives 1 for a match longer than 119
// characters or a 501st requirement; 0 otherwise.
int CollectRequirements(const Pattern& label, const Pattern& section_pattern, const char* section, const char* text,
                        RequirementList& list);

// Writes " <requirement>" for each one, or " (none)", to standard output.
void WriteRequirementList(const RequirementList& list);

// Copies `text` into fixed storage of `capacity` characters plus terminator;
// false (and nothing copied) when it does not fit.
bool CopyBounded(std::string_view text, char* storage, std::size_t capacity);

// Prints a string_view on standard output with a leading space.
void WriteWord(std::string_view word);

}  // namespace rurirud::utility
