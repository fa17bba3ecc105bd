/*
 * Opens a library with dlopen and looks up its symbols, keeping the name it tried so that a later
 * failed lookup can say which library was meant.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace eng {

bool SharedLibrary::open(const char* name, std::string& error) {
    _name = name;
    // RTLD_LOCAL: its symbols resolve nothing else of the process; NODELETE: never unloaded.
    _handle = dlopen(name, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!_handle) {
        // dlerror may return null, and a std::string must not be built from null.
        const char* reason = dlerror();
        error = reason ? reason : std::string("cannot open ") + name;
    }
    return _handle != nullptr;
}

void* SharedLibrary::address(const char* symbol, std::string& error) const {
    if (!_handle) {
        error = _name.empty() ? "no library open" : _name + " is not open";
        return nullptr;
    }
    dlerror();
    void* found = dlsym(_handle, symbol);
    if (!found) error = _name + " has no " + symbol;
    return found;
}

} // namespace eng
