// The window start of the program: loads the window plugin that lies beside
// the program's real file and enters it through its entry table. Batch mode
// and -h never come here, so they start without the toolkit's libraries.
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "program/window_module.h"
#include "startup/gui_start.h"

namespace rurirud {
namespace {

// The plugin's path, found from the program's own file (symbolic links
// followed), not from the command line or the working folder.
bool WindowModulePath(std::string& path, std::string& error) {
  char program[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) {
    error = std::string("/proc/self/exe: ") + std::strerror(errno);
    return false;
  }
  path.assign(program, static_cast<size_t>(length));
  path.erase(path.rfind('/') + 1);
  path += kWindowModuleFile;
  return true;
}

// The plugin's entry table, checked against this build; nullptr with `error` set.
const WindowModuleEntry* LoadWindowModule(std::string& error) {
  std::string path;
  if (!WindowModulePath(path, error)) return nullptr;
  // Never closed: the toolkit's libraries stay until the process ends.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    error = ::dlerror();
    return nullptr;
  }
  const auto* entry = static_cast<const WindowModuleEntry*>(::dlsym(module, kWindowModuleEntryName));
  if (entry == nullptr) {
    error = path + ": no " + kWindowModuleEntryName;
  } else if (entry->version != kWindowModuleVersion || entry->context_size != sizeof(AppContext) ||
             entry->run == nullptr) {
    error = path + ": built for another version of Rurirud (entry table version " + std::to_string(entry->version) +
            ", this program's " + std::to_string(kWindowModuleVersion) + ")";
    entry = nullptr;
  }
  return entry;
}

}  // namespace

int RunGui(int argc, char** argv, AppContext& context) {
  std::string error;
  const WindowModuleEntry* entry = LoadWindowModule(error);
  if (entry == nullptr) {
    std::fflush(stdout);
    std::fprintf(stderr, "Rurirud: cannot load the window code: %s\n", error.c_str());
    return 1;
  }
  return entry->run(argc, argv, context);
}

}  // namespace rurirud
