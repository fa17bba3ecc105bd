/*
 * Averages the frame rate over stretches of at least one second, keeping the frame count and start
 * time between calls.
 */
#include "engine/platform/sdl/StatsReporter.h"

#include <cstdio>

namespace eng::sdl {

std::optional<std::string> StatsReporter::frame(const RenderStats& stats, double now) {
    // The first frame only starts the clock; 60 more frames over 1.0 s then give 60.0 fps.
    if (!_started) {
        _started = true;
        _since = now;
        _frames = 0;
        return std::nullopt;
    }
    ++_frames;
    const double elapsed = now - _since;
    if (elapsed < 1.0) return std::nullopt;
    char line[160];
    std::snprintf(line, sizeof line, "stats: %.1f fps, %u draw calls, %u quads, %u texture switches", _frames / elapsed,
                  stats.drawCalls, stats.quads, stats.textureSwitches);
    _since = now;
    _frames = 0;
    return std::string(line);
}

} // namespace eng::sdl
