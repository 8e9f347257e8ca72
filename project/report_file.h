// Writing a report file whole, or not at all.
#pragma once

#include <string>

namespace rurirud::project {

// Writes `bytes` to a fresh temporary file beside `path` and renames it over
// `path`, so that a write cut short never stands as the report. On failure
// gives false with `error` naming the file and the cause ("cannot write
// m.csv: File too large"); the temporary file is gone.
bool WriteReportFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace rurirud::project
