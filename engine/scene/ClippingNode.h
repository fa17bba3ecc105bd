// Draws its children only where its stencil node has drawn pixels with alpha above the
// threshold (or only where it has not, when inverted). Retains its stencil, which is not a
// child: it is drawn through the node's own transform, into the stencil only. A clip whose
// stencil lies wholly outside the shown area draws nothing at all; one whose owner promises
// that the stencil covers every pixel its children draw (setStencilCoversChildren) draws them
// without the stencil, as the same pixels at a fraction of the cost.
#pragma once
#include "engine/scene/Node.h"

namespace eng {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    void setStencilCoversChildren(bool covers) { _stencilCoversChildren = covers; }
    bool stencilCoversChildren() const { return _stencilCoversChildren; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

protected:
    ClippingNode() = default;
    Node* _stencil = nullptr;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
    bool _stencilCoversChildren = false;
};

} // namespace eng
