/*
 * Records a frame as a list of commands and reworks it in two passes into fewer draws. Quads and
 * clip marks extend the commands and their boxes in step, and each closed top-level clip is noted
 * with its range of commands. plan then orders the commands, drops clears with nothing to clear
 * and copies the quads into that order; joinAcross moves draws up past others they do not touch.
 * plan leaves the recording as it is, so reset has to run before the next frame is recorded.
 */
#include "engine/render/gles2/FrameBatcher.h"

#include <algorithm>

namespace eng::gles2 {
namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

int bitIndex(uint8_t bit) {
    int i = 0;
    while (bit > 1) {
        bit >>= 1;
        ++i;
    }
    return i;
}

// How many draws back a draw may move up.
constexpr size_t kLookBack = 16;

// The stencil state counts whole, threshold and write bit included. The limit is on the sum: two
// draws of 10000 quads stay apart, as 20000 is more than 16384.
bool sameDraw(const Batch& a, const Batch& b) {
    return a.kind == Batch::Kind::Draw && b.kind == Batch::Kind::Draw && a.texture == b.texture &&
           a.stencil == b.stencil && a.quadCount + b.quadCount <= FrameBatcher::kMaxBatchQuads;
}

} // namespace

void Box::add(const Quad& quad) {
    for (const Vertex& v : quad.v) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
}

void Box::add(const Box& box) {
    if (box.empty()) return;
    x0 = std::min(x0, box.x0);
    y0 = std::min(y0, box.y0);
    x1 = std::max(x1, box.x1);
    y1 = std::max(y1, box.y1);
}

bool Box::overlaps(const Box& o, float margin) const {
    if (empty() || o.empty()) return false;
    // A gap of exactly the margin still counts: boxes ending at 10 and beginning at 12 overlap
    // with a margin of 2, not with 1.
    return !(x1 + margin < o.x0 || o.x1 + margin < x0 || y1 + margin < o.y0 || o.y1 + margin < y0);
}

void FrameBatcher::reset() {
    _quads.clear();
    _commands.clear();
    _bounds.clear();
    _clips.clear();
    _open = Clip{};
}

void FrameBatcher::add(uint32_t texture, const StencilState& stencil, const Quad& quad) {
    // Only the last command can grow, since its quads are the tail of _quads and the new quad goes
    // right behind them.
    Batch* last = _commands.empty() ? nullptr : &_commands.back();
    if (last && last->kind == Batch::Kind::Draw && last->texture == texture && last->stencil == stencil &&
        last->quadCount < kMaxBatchQuads) {
        ++last->quadCount;
    } else {
        Batch c;
        c.texture = texture;
        c.stencil = stencil;
        c.firstQuad = static_cast<uint32_t>(_quads.size());
        c.quadCount = 1;
        _commands.push_back(c);
        // One box per command, as endClip and plan look boxes up by command index; a clear gets
        // one too, which stays empty.
        _bounds.emplace_back();
    }
    _bounds.back().add(quad);
    _quads.push_back(quad);
}

void FrameBatcher::beginClip(int depth, uint8_t bit, float alphaThreshold, bool inverted) {
    // Depth 1 starts the record of a new top-level clip; a deeper level only marks that record as
    // nested, which keeps it from sharing a stencil pass in plan.
    if (depth == 1) {
        _open = Clip{};
        _open.clear = _commands.size();
        _open.contents = kNone;
        _open.alphaThreshold = alphaThreshold;
        _open.inverted = inverted;
    } else {
        _open.nested = true;
    }
    if (!bit) return;
    Batch c;
    c.kind = Batch::Kind::ClearStencilBit;
    c.clearBit = bit;
    _commands.push_back(c);
    _bounds.emplace_back();
}

void FrameBatcher::beginContents(int depth) {
    if (depth == 1) _open.contents = _commands.size();
}

void FrameBatcher::endClip(int depth) {
    if (depth != 0) return;
    _open.end = _commands.size();
    // A clip closed without a contents stage has no contents: all its commands count as stencil.
    if (_open.contents == kNone) _open.contents = _open.end;
    for (size_t i = _open.clear; i < _open.end; ++i) (i < _open.contents ? _open.writes : _open.tests).add(_bounds[i]);
    _clips.push_back(_open);
    _open = Clip{};
}

// The pointer goes into _commands, so it holds only until the next command is recorded or the
// frame is reset.
const Batch* FrameBatcher::lastDraw() const {
    if (_commands.empty() || _commands.back().kind != Batch::Kind::Draw) return nullptr;
    return &_commands.back();
}

// The draw stays a command of its own even when the one before it now has the same texture; plan
// can join them later.
void FrameBatcher::retextureLastDraw(uint32_t texture, float u, float v) {
    if (!lastDraw()) return;
    Batch& last = _commands.back();
    last.texture = texture;
    for (uint32_t q = last.firstQuad; q < last.firstQuad + last.quadCount; ++q) {
        for (Vertex& vx : _quads[q].v) {
            vx.u = u;
            vx.v = v;
        }
    }
}

std::vector<Batch> FrameBatcher::plan(float margin, std::vector<Quad>& quads) {
    // The commands in drawing order: a clip that joins the group before it has its stencil
    // pictures moved up behind the group's, and needs no clear of its own. It may join when
    // its stencil misses every picture the group clips and its pictures miss the group's
    // stencil: then nobody's pictures see anybody else's stencil.
    std::vector<size_t> order;
    order.reserve(_commands.size());
    size_t next = 0, writesEnd = 0;
    bool groupOpen = false;
    const Clip* leader = nullptr;
    Box groupWrites, groupTests;
    for (const Clip& clip : _clips) {
        // Draws recorded between two clips do not end the group: with no level open ClipStack has
        // the stencil test off, so a stencil picture moved up past them changes nothing they show.
        for (; next < clip.clear; ++next) order.push_back(next);
        const bool joins = groupOpen && !clip.nested && clip.alphaThreshold == leader->alphaThreshold &&
                           clip.inverted == leader->inverted && !clip.writes.overlaps(groupTests, margin) &&
                           !clip.tests.overlaps(groupWrites, margin);
        if (joins) {
            // Say clip A is commands 0 to 2 (clear, stencil, contents) and B is 3 to 5. A leaves 0
            // 1 2 with writesEnd at 2. B joining skips its clear, puts 4 at that place and its
            // contents at the end: 0 1 4 2 5.
            size_t first = clip.clear;
            if (first < clip.contents && _commands[first].kind == Batch::Kind::ClearStencilBit) ++first;
            for (size_t i = first; i < clip.contents; ++i)
                order.insert(order.begin() + static_cast<std::ptrdiff_t>(writesEnd++), i);
            groupWrites.add(clip.writes);
            groupTests.add(clip.tests);
        } else {
            for (size_t i = clip.clear; i < clip.contents; ++i) order.push_back(i);
            writesEnd = order.size();
            groupOpen = !clip.nested;
            leader = &clip;
            groupWrites = clip.writes;
            groupTests = clip.tests;
        }
        for (size_t i = clip.contents; i < clip.end; ++i) order.push_back(i);
        next = clip.end;
    }
    for (; next < _commands.size(); ++next) order.push_back(next);

    std::vector<Batch> out;
    _ordered.clear();
    // The boxes start empty, which is right only if the stencil buffer is all 0 when the frame
    // begins; GLES2Renderer::beginFrame clears it.
    Box dirty[ClipStack::kMaxLevels];
    for (size_t index : order) {
        const Batch& c = _commands[index];
        if (c.kind == Batch::Kind::ClearStencilBit) {
            Box& area = dirty[bitIndex(c.clearBit)];
            if (area.empty()) continue; // nothing has set the bit since it was last clear
            Batch clear = c;
            clear.clearArea = area;
            area = Box{};
            out.push_back(clear);
            continue;
        }
        if (c.quadCount == 0) continue;
        if (c.stencil.mode == StencilState::Mode::Write) dirty[bitIndex(c.stencil.writeBit)].add(_bounds[index]);
        Batch* last = out.empty() ? nullptr : &out.back();
        if (last && last->kind == Batch::Kind::Draw && last->texture == c.texture && last->stencil == c.stencil &&
            last->quadCount + c.quadCount <= kMaxBatchQuads) {
            last->quadCount += c.quadCount;
        } else {
            Batch draw = c;
            draw.firstQuad = static_cast<uint32_t>(_ordered.size());
            out.push_back(draw);
        }
        _ordered.insert(_ordered.end(), _quads.begin() + c.firstQuad, _quads.begin() + c.firstQuad + c.quadCount);
    }
    return joinAcross(std::move(out), margin, quads);
}

// A draw moves up into the nearest earlier draw of its texture and stencil state when nothing
// in between could tell: no quad between comes near its quads, and, when it tests the stencil,
// no stencil is written or cleared between. Pictures that do not overlap blend the same in any
// order, so the pixels stay as they were, in fewer draws.
std::vector<Batch> FrameBatcher::joinAcross(std::vector<Batch> in, float margin, std::vector<Quad>& quads) {
    constexpr uint32_t kEnd = std::numeric_limits<uint32_t>::max();
    const auto boxOf = [&](const Batch& c) {
        Box box;
        for (uint32_t q = c.firstQuad; q < c.firstQuad + c.quadCount; ++q) box.add(_ordered[q]);
        return box;
    };
    // Each group is a draw to make: its batches of `in`, linked in order through _nextInGroup.
    _groups.clear();
    _nextInGroup.assign(in.size(), kEnd);
    bool moved = false;
    for (uint32_t i = 0; i < in.size(); ++i) {
        const Batch& c = in[i];
        size_t target = kEnd;
        if (c.kind == Batch::Kind::Draw && c.stencil.mode != StencilState::Mode::Write) {
            const size_t stop = _groups.size() > kLookBack ? _groups.size() - kLookBack : 0;
            // Newest group first. With 20 groups stop is 4, so groups 19 down to 4 are looked at.
            // If the nearest match turns out to be blocked below, no earlier one is tried.
            for (size_t g = _groups.size(); g-- > stop;) {
                if (sameDraw(_groups[g].batch, c)) {
                    target = g;
                    break;
                }
            }
        }
        if (target != kEnd) {
            const bool tests = c.stencil.mode == StencilState::Mode::Test;
            const Box area = boxOf(c);
            for (size_t g = target + 1; g < _groups.size() && target != kEnd; ++g) {
                const Batch& between = _groups[g].batch;
                if (between.kind == Batch::Kind::ClearStencilBit || between.stencil.mode == StencilState::Mode::Write) {
                    if (tests) target = kEnd; // no colour, but it changes what the picture is cut by
                    continue;
                }
                // The quads of every member count, those that moved up into the group too, since
                // the draw would now come before them all.
                for (uint32_t m = _groups[g].first; m != kEnd && target != kEnd; m = _nextInGroup[m])
                    for (uint32_t q = in[m].firstQuad; q < in[m].firstQuad + in[m].quadCount; ++q) {
                        Box box;
                        box.add(_ordered[q]);
                        if (box.overlaps(area, margin)) {
                            target = kEnd;
                            break;
                        }
                    }
            }
        }
        if (target == kEnd) {
            _groups.push_back({c, i, i});
        } else {
            Group& group = _groups[target];
            group.batch.quadCount += c.quadCount;
            // With batches 0 and 2 in one group, _nextInGroup[0] is 2 and _nextInGroup[2] stays
            // kEnd. Linking at the end keeps a group's quads in their order.
            _nextInGroup[group.last] = i;
            group.last = i;
            moved = true;
        }
    }
    if (!moved) {
        // The batches still index _ordered as it stands, so it can be handed over whole; what
        // comes back in exchange is cleared by the next plan.
        quads.swap(_ordered);
        return in;
    }

    std::vector<Batch> out;
    quads.clear();
    for (Group& group : _groups) {
        // Stencil draws look for no group above, but two of them can end up side by side once the
        // draw between them has moved up.
        if (!out.empty() && sameDraw(out.back(), group.batch)) {
            out.back().quadCount += group.batch.quadCount;
        } else {
            group.batch.firstQuad = static_cast<uint32_t>(quads.size());
            out.push_back(group.batch);
        }
        for (uint32_t m = group.first; m != kEnd; m = _nextInGroup[m]) {
            const Batch& member = in[m];
            quads.insert(quads.end(), _ordered.begin() + member.firstQuad,
                         _ordered.begin() + member.firstQuad + member.quadCount);
        }
    }
    return out;
}

} // namespace eng::gles2
