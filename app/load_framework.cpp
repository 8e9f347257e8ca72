#include "app/load_framework.h"

#include <string>

#include "dataset/dataset_reader.h"
#include "dataset/load_error_text.h"

namespace rurirud {

bool LoadFramework(AppContext& context) {
  const AppSettings& settings = context.settings;
  const std::string& name = settings.template_file_name;
  DataItem& root = context.framework.root.item;
  if (LoadDataset(settings.program_directory + "/" + name, root, settings.do254_mode) == 0) return true;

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
