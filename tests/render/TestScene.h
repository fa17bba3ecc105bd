// A scene (not the game) with one of every kind of drawable node, laid out on a 320 x 480
// screen: plain, tinted, rotated, flipped, rotated-frame and trimmed-frame sprites, a colour layer, a
// nine-slice sprite, a label, a repeating pattern, clipping (alpha threshold, inverted,
// nested), z-order and a faded parent. Each node comes with probe points and the colour
// expected there, for the screenshot tests. Loads its atlas and font from the render test data.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Scene;
} // namespace eng

namespace rendertest {

struct Probe {
    std::string what;
    eng::Point at;      // scene coordinates
    eng::Rgba expected; // over the scene's dark grey background
};

struct TestScene {
    eng::Scene* scene = nullptr; // autoreleased
    std::vector<Probe> probes;
};

inline constexpr eng::Rgba kBackground{40, 40, 40, 255};

// Sets the search paths to the render test data; nullptr scene when a fixture is missing.
TestScene buildTestScene();

} // namespace rendertest
