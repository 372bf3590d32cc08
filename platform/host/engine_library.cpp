#include "host/engine_library.h"

#include <dlfcn.h>

#include <cstdlib>
#include <stdexcept>

namespace velvane::host {

EngineLibrary::EngineLibrary(const std::string& path)
    : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL), dlclose) {
  if (library_) entry = reinterpret_cast<decltype(entry)>(dlsym(library_.get(), "Nuvik_Velvane_Entry"));
  if (entry == nullptr) throw std::runtime_error(dlerror());
}

EngineLibrary::~EngineLibrary() {
  // The status record goes with the library, so no later command could replace its texts.
  std::free(status.status_text);
  std::free(status.error_text);
}

EntryError EngineLibrary::call(EntryCommand command, HostCallbacks* host) {
  entry(command, values.data(), &source, &result, &params, &status, host);
  return status.error_code;
}

}  // namespace velvane::host
