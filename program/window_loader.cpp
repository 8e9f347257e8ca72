// The window start of the executable: loads the window module it carries and
// runs it. Batch mode and -h never come here, so they start without the
// toolkit's libraries.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "startup/gui_start.h"

extern "C" {
__attribute__((visibility("hidden"))) extern const char rurirud_window_module_begin[];
__attribute__((visibility("hidden"))) extern const char rurirud_window_module_end[];
}

namespace rurirud {
namespace {

using WindowEntry = int (*)(int, char**, AppContext&);

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t done = ::write(fd, data, size);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    data += done;
    size -= static_cast<size_t>(done);
  }
  return true;
}

// Writes the module into `fd` and loads it from `path`; closes `fd`.
void* LoadFrom(int fd, const std::string& path, std::string& error) {
  const size_t size = static_cast<size_t>(rurirud_window_module_end - rurirud_window_module_begin);
  void* module = nullptr;
  if (!WriteAll(fd, rurirud_window_module_begin, size)) {
    error = path + ": " + std::strerror(errno);
  } else if ((module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL)) == nullptr) {
    error = ::dlerror();
  }
  ::close(fd);
  return module;
}

// The dynamic loader opens files only: the module goes into an anonymous
// memory file, or, where the system has none, into a temporary file that is
// removed as soon as it is loaded.
void* LoadWindowModule(std::string& error) {
  const int memory_file = ::memfd_create("Rurirud-window", MFD_CLOEXEC);
  if (memory_file >= 0) {
    if (void* module = LoadFrom(memory_file, "/proc/self/fd/" + std::to_string(memory_file), error)) return module;
  }
  const char* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/Rurirud-window-XXXXXX";
  const int file = ::mkostemp(&path[0], O_CLOEXEC);
  if (file < 0) {
    if (error.empty()) error = path + ": " + std::strerror(errno);
    return nullptr;
  }
  void* module = LoadFrom(file, path, error);
  ::unlink(path.c_str());
  return module;
}

}  // namespace

int RunGui(int argc, char** argv, AppContext& context) {
  std::string error;
  void* module = LoadWindowModule(error);
  // Never unloaded: the toolkit's libraries stay until the process ends.
  const auto entry = module != nullptr ? reinterpret_cast<WindowEntry>(::dlsym(module, "rurirud_window_run")) : nullptr;
  if (entry == nullptr) {
    if (module != nullptr) error = ::dlerror();
    std::fflush(stdout);
    std::fprintf(stderr, "Rurirud: cannot load the window code: %s\n", error.c_str());
    return 1;
  }
  return entry(argc, argv, context);
}

}  // namespace rurirud
