// A textured rectangle: from a sprite-sheet frame, an image file or a texture, with a texture
// rectangle, flips, its own tint and opacity. Retains its texture (and frame). Draws one quad.
#pragma once
#include <string>

#include "engine/core/SpriteFrame.h"
#include "engine/core/Texture2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

namespace eng {

class Sprite : public Node {
public:
    static Sprite* create();
    // An image file found through FileUtils, whole or a rectangle of it (design units).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // A frame of the sprite-frame cache, by name ("plate_0.png").
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithFile(const std::string& file, const Rect& rect);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);

    // Changes the picture; the content size becomes the frame's untrimmed size.
    void setSpriteFrame(SpriteFrame* frame);
    bool setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _frame; }
    Texture2D* getTexture() const { return _texture; }
    // The rectangle of the texture shown, in design units; the content size follows it.
    // On repeating textures it may be larger than the image.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescriptionFrame() const override { return _frameName; }

    // The quad in node space with texture coordinates and colour, as drawn.
    Quad makeQuad(const AffineTransform& nodeToWorld) const;

protected:
    template <class F>
    static Sprite* make(F&& initialise);
    Sprite() { _anchorPoint = Point{0.5f, 0.5f}; }
    void setTexture(Texture2D* texture);
    void setFrameInternal(SpriteFrame* frame);

    Texture2D* _texture = nullptr;
    SpriteFrame* _frame = nullptr;
    std::string _frameName;
    Rect _rect; // design units
    bool _rectRotated = false;
    Point _offsetPosition;  // where the trimmed rect sits in the content box
    Point _unflippedOffset; // the frame's trim offset (design units)
    bool _flippedX = false, _flippedY = false;
};

} // namespace eng
