// For screenshot tests: a hidden window under SDL's offscreen video driver (EGL + Mesa, no X
// server) with a GL ES 2 renderer, installed as the Director's view (320 x 480 pixels shows
// 320 x 480 design units) and renderer. Draws a node tree as one frame and reads pixels back
// in scene coordinates. When no context can be made, ok() is false and reason() says why.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/gles2/GLES2Renderer.h"

namespace eng {
class Node;
namespace sdl {
class SdlGLView;
} // namespace sdl
} // namespace eng

namespace rendertest {

class OffscreenGL {
public:
    explicit OffscreenGL(int width = 320, int height = 480);
    ~OffscreenGL();
    OffscreenGL(const OffscreenGL&) = delete;
    OffscreenGL& operator=(const OffscreenGL&) = delete;

    bool ok() const { return _renderer != nullptr; }
    const std::string& reason() const { return _reason; }
    eng::gles2::GLES2Renderer& renderer() { return *_renderer; }

    // One frame of the tree (its own transform from the scene origin), then the read-back.
    void draw(eng::Node* root);
    // The pixel whose centre is nearest the scene point (x, y), y up.
    eng::Rgba at(float x, float y) const;
    int width() const { return _width; }
    int height() const { return _height; }
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    // Writes the last frame drawn to <build>/screenshots/<name>, for people to look at.
    ::testing::AssertionResult save(const std::string& name) const;

private:
    int _width, _height;
    std::string _reason;
    eng::sdl::SdlGLView* _view = nullptr;
    eng::gles2::GLES2Renderer* _renderer = nullptr; // owned by the Director
    std::vector<uint8_t> _pixels;
};

// Colours within a tolerance per channel (filtering and rounding differ by a step or two).
::testing::AssertionResult colorNear(const eng::Rgba& actual, const eng::Rgba& expected, int tolerance = 3);

} // namespace rendertest

#define REQUIRE_OFFSCREEN_GL(gl)                                                                                       \
    if (!(gl).ok()) GTEST_SKIP() << "no offscreen GL ES 2 context on this machine: " << (gl).reason()
