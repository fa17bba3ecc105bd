/*
 * Builds layers that default to the visible area and draws a colour layer as one quad without a
 * texture. The fill colour has no field of its own: it goes into the node's tint and opacity, so
 * setColor() and setOpacity() change the fill at the next draw.
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

Layer* Layer::create() {
    auto* layer = new Layer();
    return autoreleaseIfBuilt(layer, layer->init());
}

bool Layer::init() {
    // Position then places the lower left corner, while scaling and turning still work about the
    // middle set here.
    _ignoreAnchor = true;
    _anchorPoint = {0.5f, 0.5f};
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

LayerColor* LayerColor::create(const Rgba& color) {
    auto* layer = new LayerColor();
    return autoreleaseIfBuilt(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Rgba& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleaseIfBuilt(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::initWithColor(const Rgba& color) {
    Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(color, visible.width, visible.height);
}

bool LayerColor::initWithColor(const Rgba& color, float width, float height) {
    if (!Layer::init()) return false;
    _color = color.rgb();
    _opacity = color.a;
    // Replaces the visible size that Layer::init() has just set, so it has to come after that
    // call.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Quad q{};
    const Point corners[4] = {
        {0, 0}, {_contentSize.width, 0}, {0, _contentSize.height}, {_contentSize.width, _contentSize.height}};
    for (int i = 0; i < 4; ++i) {
        Point p = nodeToWorld.apply(corners[i]);
        q.v[i].x = p.x;
        q.v[i].y = p.y;
        setVertexColor(q.v[i], _color, _opacity);
    }
    renderer.drawQuad(nullptr, q);
}

} // namespace eng
