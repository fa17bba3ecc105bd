#include "engine/platform/sdl/GLDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace eng::sdl {
namespace {

int pin(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name;
    if (!name || !*name) return 0;
    static const char* const kDriverParts[] = {"_dri.so", "libEGL_mesa", "libgallium", "libglapi", "libLLVM"};
    for (const char* part : kDriverParts) {
        if (std::strstr(name, part)) {
            // RTLD_NOLOAD: only an extra, never-dropped reference to what is already loaded.
            dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            break;
        }
    }
    return 0;
}

} // namespace

void keepGlDriverLoaded() { dl_iterate_phdr(pin, nullptr); }

} // namespace eng::sdl
