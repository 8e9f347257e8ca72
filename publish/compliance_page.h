// The objective compliance matrix of a level as a further page of the published site.
#pragma once

#include <string>

#include "interfaces/settings.h"
#include "publish/publisher.h"

namespace rurirud::publish {

// A page "compliance-X" (HTML and PDF) with the matrix at `level` ('A'..'D'), computed on
// the numbered dataset of the build, its sections linked to their anchors,
// its header naming the dataset file `dataset_path` and its checksum, and
// the coverages of the objectives the trace measures drawn as bars.
// The framework is that of the standard DetectStandard tells, with the
// templates of `program_directory`. When it or its objective table cannot be
// read, the page says so.
ExtraPageSource CompliancePageSource(char level, const std::string& program_directory, const AppSettings& settings,
                                     const std::string& dataset_path);

}  // namespace rurirud::publish
