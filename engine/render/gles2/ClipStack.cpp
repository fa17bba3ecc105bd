/*
 * Keeps the open clip levels in a vector and works the stencil state out from them at each change
 * of stage. A caller goes push, stencil pictures, beginContents, contents, pop.
 */
#include "engine/render/gles2/ClipStack.h"

namespace eng::gles2 {

uint8_t ClipStack::push(float alphaThreshold, bool inverted) {
    // A level too deep for a bit is still pushed, so that each pop closes the level its push
    // opened.
    const bool hasBit = _levels.size() < static_cast<size_t>(kMaxLevels);
    _levels.push_back({hasBit, inverted, alphaThreshold});
    if (!hasBit) {
        _state = StencilState{};
        _state.mode = StencilState::Mode::Skip;
        return 0;
    }
    const auto bit = static_cast<uint8_t>(1u << (_levels.size() - 1));
    _state = StencilState{};
    _state.mode = StencilState::Mode::Write;
    _state.writeBit = bit;
    _state.alphaThreshold = alphaThreshold;
    return bit;
}

void ClipStack::beginContents() {
    if (_levels.empty()) return;
    _state = contentsState();
}

void ClipStack::pop() {
    if (_levels.empty()) return;
    _levels.pop_back();
    _state = contentsState();
}

void ClipStack::reset() {
    _levels.clear();
    _state = StencilState{};
}

StencilState ClipStack::contentsState() const {
    StencilState s;
    for (size_t i = 0; i < _levels.size(); ++i) {
        if (!_levels[i].hasBit) continue;
        // A normal level 0 with an inverted level 1 gives mask 0b11 and ref 0b01.
        const auto bit = static_cast<uint8_t>(1u << i);
        s.mask |= bit;
        if (!_levels[i].inverted) s.ref |= bit;
    }
    s.mode = s.mask ? StencilState::Mode::Test : StencilState::Mode::Off;
    return s;
}

} // namespace eng::gles2
