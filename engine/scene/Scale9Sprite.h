// A nine-slice picture: corners keep their size, edges stretch one way, the centre both ways,
// to fill the content size. Cap insets default to the middle third of the picture.
#pragma once
#include <string>

#include "engine/core/SpriteFrame.h"
#include "engine/scene/Node.h"

namespace eng {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create(const std::string& file); // image file
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    ~Scale9Sprite() override;

    bool initWithSpriteFrame(SpriteFrame* frame);
    // Insets in design units of the untrimmed picture: left, bottom, width, height of the centre.
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsets; }
    // Same as setContentSize: the size the picture is stretched to.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getOriginalSize() const { return _originalSize; }
    SpriteFrame* getSpriteFrame() const { return _frame; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescriptionFrame() const override { return _frameName; }

protected:
    template <class F>
    static Scale9Sprite* make(F&& initialise);
    Scale9Sprite() { _anchorPoint = Point{0.5f, 0.5f}; }

    SpriteFrame* _frame = nullptr;
    std::string _frameName;
    Size _originalSize;
    Rect _capInsets;
};

} // namespace eng
