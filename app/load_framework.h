// Loading the framework template at start-up.
#pragma once

#include "startup/app_context.h"

namespace rurirud {

// Loads program_directory/template_file_name into the framework root, else
// (without -p=) the template of the program's own data folder, which then
// becomes the program directory; when that fails too, asks the user to locate the file and loads that instead. A
// second failure shows "Fatal error" and gives false: the program must end
// with status 1.
bool LoadFramework(AppContext& context);

}  // namespace rurirud
