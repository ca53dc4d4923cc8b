#pragma once
// Tearing a GL context down unloads the GL driver (SDL closes EGL, EGL its driver), and
// with it the globals through which the driver still reaches its own bookkeeping:
// LeakSanitizer's check at exit would report all of that as leaks of unknown modules,
// burying any of ours. Pinning every library loaded so far keeps them mapped, so what the
// driver holds stays reachable and what the game leaks still shows.
#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace test_support {

/// Marks every shared library loaded in the process as never to be unloaded.
inline void KeepLoadedLibrariesMapped() {
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && info->dlpi_name[0])
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &names);
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);  // no new reference
}

}  // namespace test_support
