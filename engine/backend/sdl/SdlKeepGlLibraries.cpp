#include "engine/backend/sdl/SdlKeepGlLibraries.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>
#endif

namespace engine {

void KeepGlLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // Names first: dlopen must not run inside dl_iterate_phdr, which holds the loader's lock.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    // RTLD_NOLOAD finds the library already loaded; RTLD_NODELETE keeps it loaded for good. The
    // handle's own reference is given back at once.
    for (const std::string& name : names)
        if (void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
#endif
}

}  // namespace engine
