// Environment for every test process (and the game processes tests start), set before main:
// SDL's offscreen video driver and dummy audio, so no test opens a window or a sound card; and
// Mesa's software rasteriser on the calling thread, because its worker threads, still winding
// down when the leak checker stops the process at exit, can crash the checker.
#include <cstdlib>

namespace {

const bool kEnvironmentSet = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    return true;
}();

} // namespace

// The sanitizer's record of dynamic TLS blocks goes stale once the GL driver's libraries are
// loaded, and the leak checker then crashes reading it at exit, depending on memory layout.
// Dynamic TLS is left unscanned; ASAN_OPTIONS in the environment still overrides this.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
