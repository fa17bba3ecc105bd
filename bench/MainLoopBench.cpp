// Times one Director::mainLoop frame for a scene of N sprites that all run actions (a move
// back and forth and a turn, forever), drawn with the null renderer.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/platform/Runtime.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
std::atomic<long> g_allocations{0};
} // namespace

// Counts every allocation, so the benchmark shows whether a steady frame allocates.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The replacement new above is malloc-based, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

void BM_MainLoop(benchmark::State& state) {
    eng::Director* director = eng::Director::getInstance();
    director->setRenderer(std::make_unique<eng::NullRenderer>());
    eng::Scene* scene = eng::Scene::create();
    eng::Texture2D* texture = eng::Texture2D::createWithRGBA(std::vector<uint8_t>(32 * 32 * 4, 255), 32, 32);
    const auto count = state.range(0);
    for (int64_t i = 0; i < count; ++i) {
        eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
        sprite->setPosition(static_cast<float>(i % 320), static_cast<float>((i / 320) % 480));
        sprite->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveBy::create(0.5f, {20, 10}), eng::MoveBy::create(0.5f, {-20, -10}))));
        sprite->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, 90)));
        scene->addChild(sprite, static_cast<int>(i % 3));
    }
    director->runWithScene(scene);
    director->mainLoop(1 / 60.0f); // first frame sorts children and starts the actions

    const long before = g_allocations.load();
    for (auto _ : state) director->mainLoop(1 / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());

    state.counters["quads"] = director->getRenderer()->lastFrameStats().quads;
    state.SetItemsProcessed(state.iterations() * count);
    eng::shutdownEngine();
}
BENCHMARK(BM_MainLoop)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
