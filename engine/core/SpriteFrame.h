// One picture in a texture: its rectangle (pixels), whether it is stored turned, its trim
// offset and untrimmed size. Retains its texture.
#pragma once
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/core/Texture2D.h"

namespace eng {

class SpriteFrame : public Ref {
public:
    // rectInPixels: the picture's top-left corner in the texture and its upright size; a
    // rotated picture is stored turned 90 degrees clockwise, so it covers h x w texels.
    // offsetInPixels: trimmed centre minus untrimmed centre, y up.
    static SpriteFrame* create(Texture2D* texture, Rect rectInPixels, bool rotated, Point offsetInPixels,
                               Size originalSizeInPixels);
    // The whole texture as one frame.
    static SpriteFrame* createWithTexture(Texture2D* texture);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    const Point& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    // The same in design units (pixels / content scale factor).
    Rect getRect() const;
    Point getOffset() const;
    Size getOriginalSize() const;

private:
    SpriteFrame() = default;
    Texture2D* _texture = nullptr;
    Rect _rectInPixels;
    bool _rotated = false;
    Point _offsetInPixels;
    Size _originalSizeInPixels;
};

} // namespace eng
