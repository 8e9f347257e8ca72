// Loading the framework template at start-up.
#pragma once

#include "startup/app_context.h"

namespace rurirud {

// Loads program_directory/template_file_name into the framework root; when
// that fails, asks the user to locate the file and loads that instead. A
// second failure shows "Fatal error" and gives false: the program must end
// with status 1.
bool LoadFramework(AppContext& context);

}  // namespace rurirud
