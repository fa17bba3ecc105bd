// The stencil state of nested clipping nodes, independent of GL: every nesting level owns
// one bit of an 8-bit stencil buffer. While a level's stencil is drawn, fragments only set
// that bit; its contents then pass where every open level's bit matches (set for a normal
// clip, clear for an inverted one), so nested clips intersect. Levels beyond eight are
// ignored: their stencil is not drawn and their contents are clipped by the outer levels only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng::gles2 {

struct StencilState {
    enum class Mode : uint8_t {
        Off,   // no stencil test, colour written
        Write, // colour off; every fragment that survives the alpha test sets writeBit
        Test,  // colour on; pass where (stencil & mask) == ref
        Skip,  // draw nothing (the stencil of a level too deep to have a bit)
    };
    Mode mode = Mode::Off;
    uint8_t writeBit = 0;
    uint8_t ref = 0, mask = 0;
    // Write: fragments with alpha <= threshold do not count; at 1 or more every fragment does.
    float alphaThreshold = 1.0f;
    bool operator==(const StencilState&) const = default;
};

class ClipStack {
public:
    static constexpr int kMaxLevels = 8;

    // Opens a level and enters its stencil stage. Returns the bit to clear before drawing the
    // stencil, or 0 when the level is too deep to have one.
    uint8_t push(float alphaThreshold, bool inverted);
    // From the stencil stage to the contents stage of the innermost level.
    void beginContents();
    // Closes the innermost level; the state returns to the enclosing level's contents.
    void pop();

    const StencilState& state() const { return _state; }
    int depth() const { return static_cast<int>(_levels.size()); }
    void reset();

private:
    struct Level {
        bool hasBit;
        bool inverted;
        float alphaThreshold;
    };
    StencilState contentsState() const;
    std::vector<Level> _levels;
    StencilState _state;
};

} // namespace eng::gles2
