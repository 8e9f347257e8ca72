#include "app/load_framework.h"

#include <string>

#include "base/program_location.h"
#include "dataset/dataset_reader.h"
#include "dataset/load_error_text.h"

namespace rurirud {

bool LoadFramework(AppContext& context) {
  AppSettings& settings = context.settings;
  const std::string& name = settings.template_file_name;
  DataItem& root = context.framework.root.item;
  if (LoadDataset(settings.program_directory + "/" + name, root, settings.do254_mode) == 0) return true;
  // Started through a symbolic link or from an install, the folder of the
  // path it was started by holds no template, but the program's own data
  // folder does; it then stands for the program directory. A folder given
  // by -p= is the user's choice and keeps its search.
  const std::string own_directory = ProgramDataDirectory();
  if (!settings.project_directory_given && own_directory != settings.program_directory) {
    ClearLoadError();
    if (LoadDataset(own_directory + "/" + name, root, settings.do254_mode) == 0) {
      context.settings.program_directory = own_directory;
      return true;
    }
  }

  // The chosen path serves this load only.
  FileDialogSpec request;
  request.message = "Please locate hidden file " + name;
  request.default_directory = settings.program_directory;
  request.default_extension = "xml";
  request.wildcard = name;
  request.must_exist = true;
  std::string chosen = context.dialogs->OpenFile(request).value_or("");
  int result = LoadDataset(chosen, root, settings.do254_mode);
  if (result == 0) return true;

  context.dialogs->Message(
      "Could not load " + name + ".\nError code #" + std::to_string(result) + NestingLimitLine(result), "Fatal error",
      BoxStyle(Icon::Error, Buttons::Ok, BoxPlace::CentredOnScreen));
  return false;
}

}  // namespace rurirud
