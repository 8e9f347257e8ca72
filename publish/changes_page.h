// What changed since an earlier baseline, as a further page of the published site.
#pragma once

#include <string>

#include "interfaces/settings.h"
#include "publish/publisher.h"

namespace rurirud::publish {

// A page "changes" comparing `old_baseline` (a dataset file, a documents
// folder or a snapshot file) with the dataset being published, its
// sections linked to their anchors. The old baseline is loaded at once: when
// it cannot be, the source is empty and `error` names the file and the
// cause. When the published dataset cannot be compared with it (another
// standard, told with the templates of `program_directory`), the page says so.
ExtraPageSource ChangesPageSource(const std::string& old_baseline, const std::string& dataset_path,
                                  const std::string& program_directory, const AppSettings& settings,
                                  std::string& error);

}  // namespace rurirud::publish
