// A frame's quads and stencil work as recorded, turned into the draws to make, without GL.
// Quads that follow each other with one texture and stencil state share a draw. Clipping nodes
// that follow each other at the top level and do not overlap share their stencil pass: the
// stencil pictures of them all are drawn first, in one go, then each clip's contents in their
// own order. A stencil clear covers only the area written into that bit since its last clear,
// and is left out when there is none. Owns the recorded frame; knows nothing of textures but
// their names.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/gles2/ClipStack.h"

namespace eng::gles2 {

// An axis-aligned box in scene space; empty until something is added.
struct Box {
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
    bool empty() const { return x0 > x1 || y0 > y1; }
    void add(const Quad& quad);
    void add(const Box& box);
    // Closer than `margin` counts as overlapping.
    bool overlaps(const Box& other, float margin) const;
};

struct Batch {
    enum class Kind : uint8_t { Draw, ClearStencilBit } kind = Kind::Draw;
    uint32_t texture = 0;
    StencilState stencil;
    uint32_t firstQuad = 0, quadCount = 0; // Draw: in the planned quads
    uint8_t clearBit = 0;
    Box clearArea; // ClearStencilBit: where the bit may be set
};

class FrameBatcher {
public:
    static constexpr uint32_t kMaxBatchQuads = 16384; // quads per draw at most (16-bit indices)

    void reset();
    void add(uint32_t texture, const StencilState& stencil, const Quad& quad);
    // A clipping level opens (depth counts it) and its bit is to be cleared before its stencil.
    void beginClip(int depth, uint8_t bit, float alphaThreshold, bool inverted);
    void beginContents(int depth);
    // The level closes; depth is what is left open.
    void endClip(int depth);

    // The frame in drawing order. `margin` (scene units) keeps clips apart that would touch a
    // pixel of each other, and keeps a draw from moving up past a picture it comes that near.
    // Returns the draws and clears; `quads` receives their quads.
    std::vector<Batch> plan(float margin, std::vector<Quad>& quads);

    size_t quadCount() const { return _quads.size(); }
    // The last command's texture and stencil, when it draws (for joining solid quads to it).
    const Batch* lastDraw() const;
    // Retextures the last draw (its quads' texture coordinates become u, v).
    void retextureLastDraw(uint32_t texture, float u, float v);

private:
    struct Clip {
        size_t clear = 0, contents = 0, end = 0; // command indices
        bool nested = false;
        float alphaThreshold = 1.0f;
        bool inverted = false;
        Box writes, tests;
    };
    struct Group {
        Batch batch;
        uint32_t first, last; // batches of the plan, linked through _nextInGroup
    };
    std::vector<Batch> joinAcross(std::vector<Batch> in, float margin, std::vector<Quad>& quads);

    std::vector<Quad> _quads;
    std::vector<Batch> _commands; // quads index _quads
    std::vector<Box> _bounds;     // per command
    std::vector<Clip> _clips;     // top-level clips, closed
    Clip _open;
    // Kept from frame to frame for their room: the quads in drawing order, and the draws.
    std::vector<Quad> _ordered;
    std::vector<Group> _groups;
    std::vector<uint32_t> _nextInGroup;
};

} // namespace eng::gles2
