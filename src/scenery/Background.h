// The ground under the table of the game scene: a full-window colour of the current weather,
// a random stack of ground strips and four decorations scattered near the corners, which wiggle
// when tapped. Owns its strips and decorations; the game scene does the hit tests and calls
// randomAnimation. One per scene, reached through getInstance(); destruction forgets it.
// _WEATHER, the look shared by the start screen, loading screen, ground and sky, outlives scenes.
#pragma once
#include <array>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "engine/scene/Sprite.h"
#include "ui/VQColorManager.h"

class Background : public eng::LayerColor, public eng::PerSceneInstance<Background> {
    friend class eng::PerSceneInstance<Background>;

public:
    static constexpr int ADDONS = 4;

    // The start screen draws the next game's weather (0 grass, 1 snow, 2 sand; any other value
    // looks like grass); every screen and the sky read it.
    static void setWeather(int32_t weather) { _WEATHER = weather; }
    static int32_t getWeather() { return _WEATHER; }
    // The current weather's ground colour, as the screens and their borders fill with it.
    static eng::Rgba currentGroundColor();

    bool init() override;

    // The C library's 48-bit generator's next value modulo n; 0 without drawing when n < 1.
    static int myrandom(int n);

    // A short random move, pulse or spin of a decoration; nothing while it is still animating.
    static void randomAnimation(eng::Sprite* sprite);

    // The weather's look name ("grass", "snow", "sand") and ground colour, and the weather
    // whose tree shade the sky draws; all of them fall back to grass outside 0..2.
    static std::string lookName(int32_t weather);
    static VQColor groundColor(int32_t weather);
    static int32_t lookIndex(int32_t weather);

    // randomAnimation on every decoration under a scene point (several can react to one tap).
    void animateAddonsAt(eng::Point scenePoint);

private:
    Background() = default;
    bool addStrips(const std::string& look);

    eng::Size _visibleSize;

    friend struct TestPeer;
    static int32_t _WEATHER;
    std::array<eng::Sprite*, ADDONS> _addons{};
};
