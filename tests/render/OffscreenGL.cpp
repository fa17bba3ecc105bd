/*
 * Brings up SDL video, the view and the renderer in that order, each step needing the one before,
 * and takes them down in reverse. A step that fails returns early with _renderer still null, so a
 * test must ask ok() before it calls draw(). Each draw() replaces _pixels, and at() and save()
 * read only that copy, not the live context.
 */
#include <gtest/gtest.h>

#include "render/OffscreenGL.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/platform/sdl/GLDriverPin.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/render/gles2/PngWriter.h"
#include "engine/scene/Node.h"

namespace rendertest {

OffscreenGL::OffscreenGL(int width, int height) : _width(width), _height(height) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        _reason = std::string("SDL offscreen video: ") + SDL_GetError();
        return;
    }
    eng::sdl::SdlGLView::Settings settings;
    settings.title = "render test";
    settings.frameSize = eng::Size{static_cast<float>(width), static_cast<float>(height)};
    settings.hidden = true;
    _view = eng::sdl::SdlGLView::create(settings, _reason);
    if (!_view) return;
    eng::sdl::keepGlDriverLoaded();
    // The destructor gives this reference back after the pool is drained and the Director ended,
    // so the view stays alive through both.
    _view->retain();
    _view->setFrameSize(settings.frameSize); // the whole surface, whatever its shape
    // Frame width 320 shows 320 design units across: one unit is one pixel.
    _view->setDesignResolutionSize(static_cast<float>(width), 426, eng::ResolutionPolicy::FIXED_WIDTH);
    auto renderer = eng::gles2::GLES2Renderer::create(_reason);
    if (!renderer) return;
    // Taken before the std::move below hands ownership to the Director; from here on ok() is true.
    _renderer = renderer.get();
    const eng::Size frame = _view->getFrameSize();
    _renderer->setViewport(static_cast<int>(frame.width), static_cast<int>(frame.height), _view->getVisibleSize());
    eng::Director* director = eng::Director::getInstance();
    director->setOpenGLView(_view);
    director->setContentScaleFactor(1.0f);
    director->setRenderer(std::move(renderer));
}

OffscreenGL::~OffscreenGL() {
    // Releases what only the pool still holds while the renderer and its context both exist.
    eng::AutoreleasePool::current().drain();
    // The renderer goes while its context is still current.
    eng::Director::getInstance()->end();
    if (_view) _view->release();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void OffscreenGL::draw(eng::Node* root) {
    _renderer->beginFrame();
    root->visit(*_renderer, eng::AffineTransform::identity());
    _renderer->endFrame();
    _pixels = _renderer->readPixels();
}

eng::Rgba OffscreenGL::at(float x, float y) const {
    const int px = static_cast<int>(x), py = _height - 1 - static_cast<int>(y);
    if (px < 0 || py < 0 || px >= _width || py >= _height || _pixels.empty()) return {0, 0, 0, 0};
    // Four bytes a pixel, rows stored from the top: at the default 320 x 480, the point (32, 440)
    // gives py 39 and byte (39 * 320 + 32) * 4 = 50048.
    const uint8_t* p = _pixels.data() + (static_cast<size_t>(py) * _width + px) * 4;
    return {p[0], p[1], p[2], p[3]};
}

::testing::AssertionResult OffscreenGL::save(const std::string& name) const {
    std::error_code ec;
    std::filesystem::create_directories(PICNIC_BUILD_DIR "/screenshots", ec);
    std::string error;
    if (eng::gles2::writePng(PICNIC_BUILD_DIR "/screenshots/" + name, _pixels, _width, _height, error))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "screenshot " << name << ": " << error;
}

::testing::AssertionResult colorNear(const eng::Rgba& a, const eng::Rgba& e, int tolerance) {
    // The int parameters let a difference go below zero before std::abs; with tolerance 3, 252
    // matches 255 and 251 does not.
    auto near = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
    if (near(a.r, e.r) && near(a.g, e.g) && near(a.b, e.b) && near(a.a, e.a)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", "
                                         << int(a.a) << ") is not near (" << int(e.r) << ", " << int(e.g) << ", "
                                         << int(e.b) << ", " << int(e.a) << ")";
}

} // namespace rendertest
