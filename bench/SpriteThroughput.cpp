// Sprite throughput of the GL ES 2 renderer: N sprites of 32 x 32 from one atlas, each moved
// every frame (bouncing off the edges), in a 320 x 480 window, with frame pacing and vsync
// off. Prints frames per second and draw calls per frame. With --fill it draws the same number
// of pixels as a few window-sized quads instead (no per-sprite work): the fill-rate limit of
// the display that the sprite figure is measured against.
// Usage: picnic_bench_sprites N [S] [--fill] (S seconds of measuring, default 5). The video
// driver is SDL's choice (SDL_VIDEODRIVER).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/platform/Runtime.h"
#include "engine/platform/sdl/SdlGLView.h"
#include "engine/render/gles2/GLES2Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

constexpr float kWidth = 320, kHeight = 480, kSide = 32;

// A 64 x 32 atlas of two 32 x 32 pictures: a ring and a filled disc.
Texture2D* makeAtlas() {
    std::vector<uint8_t> px(64 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            const float dx = (x % 32) - 15.5f, dy = y - 15.5f, r2 = dx * dx + dy * dy;
            const bool on = x < 32 ? (r2 < 225 && r2 > 100) : r2 < 225;
            uint8_t* p = &px[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = x < 32 ? 250 : 90;
            p[1] = 180;
            p[2] = x < 32 ? 60 : 240;
            p[3] = on ? 255 : 0;
        }
    }
    return Texture2D::createWithRGBA(std::move(px), 64, 32);
}

// Moves every child by its velocity each frame and bounces it off the screen's edges.
class Movers : public Node {
public:
    static Movers* create() {
        auto* node = new Movers();
        node->autorelease();
        return node;
    }
    void add(Sprite* sprite, Point velocity) {
        addChild(sprite);
        _velocities.push_back(velocity);
    }
    void update(float) override {
        const float half = kSide / 2;
        for (size_t i = 0; i < _children.size(); ++i) {
            Point p = _children[i]->getPosition() + _velocities[i];
            Point& v = _velocities[i];
            if (p.x < half || p.x > kWidth - half) v.x = -v.x;
            if (p.y < half || p.y > kHeight - half) v.y = -v.y;
            _children[i]->setPosition(p);
        }
    }

private:
    std::vector<Point> _velocities;
};

} // namespace

// Window-sized quads of the disc picture that cover as many pixels as `count` sprites do; the
// last one is cut short to the remainder.
void addFill(Scene* scene, SpriteFrame* disc, long count) {
    double left = static_cast<double>(count) * kSide * kSide / (kWidth * kHeight);
    while (left > 0) {
        const auto part = static_cast<float>(std::min(left, 1.0));
        Sprite* s = Sprite::createWithSpriteFrame(disc);
        s->setScale(kWidth / kSide, kHeight * part / kSide);
        s->setPosition(kWidth / 2, kHeight * part / 2);
        scene->addChild(s);
        left -= 1.0;
    }
}

int main(int argc, char** argv) {
    const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    const double seconds = argc > 2 ? std::strtod(argv[2], nullptr) : 5.0;
    const bool fill = argc > 3 && std::string(argv[3]) == "--fill";
    if (count <= 0 || count > 1000000 || !(seconds > 0) || (argc > 3 && !fill) || argc > 4) {
        std::fprintf(stderr, "usage: %s SPRITES [SECONDS] [--fill]\n", argv[0]);
        return 2;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return 1;
    }
    std::string error;
    sdl::SdlGLView::Settings settings;
    settings.title = "sprites";
    settings.frameSize = {kWidth, kHeight};
    RefPtr<sdl::SdlGLView> view(sdl::SdlGLView::create(settings, error));
    if (!view) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    view->setSwapInterval(0);
    view->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FIXED_WIDTH);
    auto renderer = gles2::GLES2Renderer::create(error);
    if (!renderer) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    renderer->followView(view.get());
    Director* director = Director::getInstance();
    director->setOpenGLView(view.get());
    director->setRenderer(std::move(renderer));

    seedRandom(1);
    Texture2D* atlas = makeAtlas();
    SpriteFrame* frames[2] = {SpriteFrame::create(atlas, Rect{0, 0, 32, 32}, false, {}, Size{32, 32}),
                              SpriteFrame::create(atlas, Rect{32, 0, 32, 32}, false, {}, Size{32, 32})};
    Scene* scene = Scene::create();
    if (fill) {
        addFill(scene, frames[1], count);
    } else {
        Movers* movers = Movers::create();
        for (long i = 0; i < count; ++i) {
            Sprite* s = Sprite::createWithSpriteFrame(frames[i % 2]);
            s->setPosition(random<float>(kSide, kWidth - kSide), random<float>(kSide, kHeight - kSide));
            movers->add(s, {random<float>(-3, 3), random<float>(-3, 3)});
        }
        scene->addChild(movers);
        movers->scheduleUpdate();
    }
    director->runWithScene(scene);

    for (int i = 0; i < 30; ++i) director->mainLoop(1.0f / 60); // warm up: uploads, driver caches
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    long frameCount = 0;
    unsigned long drawCalls = 0;
    double elapsed = 0;
    SDL_Event event;
    while (elapsed < seconds) {
        while (SDL_PollEvent(&event)) {}
        director->mainLoop(1.0f / 60);
        drawCalls += director->getRenderer()->lastFrameStats().drawCalls;
        ++frameCount;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    std::printf("%s %ld: %.1f fps, %.2f draw calls per frame\n", fill ? "fill of" : "sprites", count,
                frameCount / elapsed, static_cast<double>(drawCalls) / static_cast<double>(frameCount));
    shutdownEngine();
    view.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
