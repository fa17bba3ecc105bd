// A plain layer (visible-size content, placed by its origin) and a layer filled with one colour.
#pragma once
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

protected:
    Layer() = default;
};

class LayerColor : public Layer {
public:
    static LayerColor* create(const Rgba& color);
    static LayerColor* create(const Rgba& color, float width, float height);
    bool initWithColor(const Rgba& color);
    bool initWithColor(const Rgba& color, float width, float height);
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
};

} // namespace eng
