// The objective compliance matrix of a level as a further page of the published site.
#pragma once

#include <string>

#include "interfaces/settings.h"
#include "publish/publisher.h"

namespace rurirud::publish {

// A page "compliance-X" (HTML and PDF) with the matrix at `level` ('A'..'D'), computed on
// the numbered dataset of the build, its sections linked to their anchors.
// The framework is that of the standard DetectStandard tells, with the
// templates of `program_directory`. When it or its objective table cannot be
// read, the page says so.
ExtraPageSource CompliancePageSource(char level, const std::string& program_directory, const AppSettings& settings);

}  // namespace rurirud::publish
