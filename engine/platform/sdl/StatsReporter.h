// The --stats line: counts frames and, once a second, gives frames per second with the last
// frame's draw calls, quads and texture switches. Owns no clock: the caller passes the time.
#pragma once
#include <optional>
#include <string>

#include "engine/render/Renderer.h"

namespace eng::sdl {

class StatsReporter {
public:
    // One frame drawn at `now` (seconds, any steady origin); the line to log when a second is up.
    std::optional<std::string> frame(const RenderStats& stats, double now);

private:
    bool _started = false;
    double _since = 0;
    unsigned _frames = 0;
};

} // namespace eng::sdl
