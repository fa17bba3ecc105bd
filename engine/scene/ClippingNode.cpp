/*
 * Limits where a node's children show by drawing a separate stencil node first. visit() picks the
 * cheapest route: skip everything, draw the children plainly, or bracket stencil and children
 * between the renderer's clip calls. Before clipping it runs the stencil through QuadBounds, a
 * renderer that only measures. As the stencil is not a child, the enter, exit and cleanup calls
 * are passed on to it by hand.
 */
#include "engine/scene/ClippingNode.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace eng {
namespace {

// Draws nothing: collects the box of every quad drawn through it.
class QuadBounds : public Renderer {
public:
    void beginFrame() override {}
    void endFrame() override {}
    void drawQuad(const Texture2D*, const Quad& quad) override {
        for (const Vertex& v : quad.v) {
            // The first vertex seeds the box, so the origin is not included by accident. Vertices
            // (2, 3) and (5, 7) give {2, 3, 0, 0}, then {2, 3, 3, 4}.
            if (!_any) {
                _box = Rect{v.x, v.y, 0, 0};
                _any = true;
            }
            const float x0 = std::min(_box.getMinX(), v.x), y0 = std::min(_box.getMinY(), v.y);
            const float x1 = std::max(_box.getMaxX(), v.x), y1 = std::max(_box.getMaxY(), v.y);
            _box = Rect{x0, y0, x1 - x0, y1 - y0};
        }
    }
    void beginClip(float, bool) override {}
    void beginClipContents() override {}
    void endClip() override {}
    // Whether anything was drawn, and where.
    bool any() const { return _any; }
    const Rect& box() const { return _box; }

private:
    bool _any = false;
    Rect _box;
};

} // namespace

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

ClippingNode::~ClippingNode() {
    if (_stencil) {
        if (_stencil->isRunning()) _stencil->onExit();
        _stencil->release();
    }
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) return;
    // Retained before the old stencil is released, since the old one may hold the last reference
    // to the new one, for example as its child.
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_stencil->isRunning()) _stencil->onExit();
        _stencil->release();
    }
    _stencil = stencil;
    // When this node is not running, the stencil waits for onEnter() to start it.
    if (_stencil && _running) _stencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The check keeps a stencil that is already running from being entered twice.
    if (_stencil && !_stencil->isRunning()) _stencil->onEnter();
}

void ClippingNode::onExit() {
    if (_stencil && _stencil->isRunning()) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!_visible) return;
    if (!_stencil) {
        // Without a stencil nothing passes, unless inverted (then everything does).
        if (_inverted) Node::visit(renderer, parentToWorld);
        return;
    }
    // Inverted, a covering stencil would hide the children, so this shortcut must not apply there.
    if (_stencilCoversChildren && !_inverted) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    // This node's own transform is applied here for the stencil alone; Node::visit below is given
    // the parent's transform instead.
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    if (!_inverted) {
        // Only what the stencil covers shows: nothing, when it lies outside the shown area.
        QuadBounds bounds;
        // A first pass over the stencil that only measures; the pass after beginClip draws it.
        _stencil->visit(bounds, world);
        if (!bounds.any() || !bounds.box().intersectsRect(renderer.shownArea())) return;
    }
    renderer.beginClip(_alphaThreshold, _inverted);
    _stencil->visit(renderer, world);
    renderer.beginClipContents();
    Node::visit(renderer, parentToWorld);
    renderer.endClip();
}

} // namespace eng
