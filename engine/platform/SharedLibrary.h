// A shared library opened while the program runs (dlopen) instead of at its start: back-ends
// whose library the first frame does not need (the sound mixer, the HTTP client) load it when
// they are first used, so the process starts without it and the dozens of libraries it pulls in.
// Owns nothing that is ever let go: an opened library stays loaded until the process ends, as
// its threads and callbacks may outlive whoever opened it.
#pragma once

#include <string>

namespace eng {

class SharedLibrary {
public:
    // Opens `name` ("libcurl.so.4"); false with the loader's reason in `error`.
    bool open(const char* name, std::string& error);
    // Points `function` at the library's `symbol`; false with the reason in `error` when the
    // library lacks it (an older version) or is not open.
    template <class F>
    bool bind(F*& function, const char* symbol, std::string& error) const {
        function = reinterpret_cast<F*>(address(symbol, error));
        return function != nullptr;
    }

private:
    void* address(const char* symbol, std::string& error) const;
    void* _handle = nullptr;
    std::string _name;
};

} // namespace eng
