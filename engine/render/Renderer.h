// What nodes draw through: textured, coloured quads in world (design-unit) space, and the
// stencil protocol of clipping nodes. Owns nothing of the scene; backends decide how to batch.
#pragma once
#include <cstdint>

#include "engine/base/Geometry.h"

namespace eng {

class Texture2D;

struct Vertex {
    float x, y;         // design units, scene space
    float u, v;         // 0,0 is the image's top-left texel corner; may exceed 0..1 when repeating
    uint8_t r, g, b, a; // pre-multiplied colour
};

// Corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    Vertex v[4];
};

struct RenderStats {
    unsigned drawCalls = 0;
    unsigned quads = 0;
    unsigned textureSwitches = 0;
    unsigned stencilClears = 0; // clears of a clipping level's stencil bit
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    // texture == nullptr draws a solid colour.
    virtual void drawQuad(const Texture2D* texture, const Quad& quad) = 0;

    // Clipping: begin, draw the stencil's nodes, contents, draw the clipped nodes, end.
    // Stencil fragments with alpha <= alphaThreshold do not count; at 1 or more there is no
    // alpha test and the stencil's whole quads count. Nested clips intersect.
    virtual void beginClip(float alphaThreshold, bool inverted) = 0;
    virtual void beginClipContents() = 0;
    virtual void endClip() = 0;

    const RenderStats& lastFrameStats() const { return _lastStats; }
    // The scene area (design units) this frame shows: what lies wholly outside it is not seen.
    const Rect& shownArea() const { return _shownArea; }

protected:
    RenderStats _stats;
    RenderStats _lastStats;
    Rect _shownArea{-1e30f, -1e30f, 2e30f, 2e30f};
};

// True when the quad's every corner is fully transparent: with pre-multiplied alpha blending it
// leaves every pixel as it was.
inline bool isInvisible(const Quad& quad) {
    for (const Vertex& v : quad.v)
        if (v.a || v.r || v.g || v.b) return false;
    return true;
}

// Pre-multiplies a node colour and opacity into a vertex colour.
inline void setVertexColor(Vertex& vx, Rgb c, uint8_t opacity) {
    vx.r = static_cast<uint8_t>(c.r * opacity / 255);
    vx.g = static_cast<uint8_t>(c.g * opacity / 255);
    vx.b = static_cast<uint8_t>(c.b * opacity / 255);
    vx.a = opacity;
}

} // namespace eng
