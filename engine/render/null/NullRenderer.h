// A renderer that draws no pixels: it only counts, so headless runs and tests need no GPU.
#pragma once
#include "engine/render/Renderer.h"

namespace eng {

class NullRenderer : public Renderer {
public:
    void beginFrame() override;
    void endFrame() override;
    void drawQuad(const Texture2D* texture, const Quad& quad) override;
    void beginClip(float alphaThreshold, bool inverted) override;
    void beginClipContents() override;
    void endClip() override;

private:
    const Texture2D* _lastTexture = nullptr;
    bool _haveLast = false;
};

} // namespace eng
