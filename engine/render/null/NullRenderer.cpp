#include "engine/render/null/NullRenderer.h"

#include "engine/core/Director.h"

namespace eng {

void NullRenderer::beginFrame() {
    _stats = {};
    const Size visible = Director::getInstance()->getVisibleSize();
    _shownArea = Rect{0, 0, visible.width, visible.height};
    _haveLast = false;
}

void NullRenderer::endFrame() { _lastStats = _stats; }

// Counts the draw calls a batching backend would make: one per run of quads on one texture.
void NullRenderer::drawQuad(const Texture2D* texture, const Quad&) {
    ++_stats.quads;
    if (!_haveLast || texture != _lastTexture) {
        ++_stats.drawCalls;
        if (_haveLast) ++_stats.textureSwitches;
        _lastTexture = texture;
        _haveLast = true;
    }
}

void NullRenderer::beginClip(float, bool) { _haveLast = false; }
void NullRenderer::beginClipContents() { _haveLast = false; }
void NullRenderer::endClip() { _haveLast = false; }

} // namespace eng
