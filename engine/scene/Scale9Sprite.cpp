/*
 * Draws a picture as up to nine quads, so that its corners keep their size while the edges and the
 * middle stretch to the content size. initWithSpriteFrame() takes a reference on the frame and
 * resets both insets and content size, so custom values have to be set after it. draw() cuts the
 * picture and the target at matching borders in design units, and turns to pixels only for texture
 * coordinates.
 */
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/render/Renderer.h"

namespace eng {
// Runs the given initialiser on a new sprite. A failed one is deleted outright, as it has not been
// handed to anyone; the destructor gives back a frame it may have retained.
template <class F>
Scale9Sprite* Scale9Sprite::make(F&& initialise) {
    auto* sprite = new Scale9Sprite();
    if (!initialise(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return make([&](Scale9Sprite* s) {
        Texture2D* texture = TextureCache::getInstance()->addImage(file);
        if (!texture) return false;
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture);
        if (!frame || !s->initWithSpriteFrame(frame)) return false;
        s->_frameName = file;
        return true;
    });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](Scale9Sprite* s) {
        if (!s->initWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))) return false;
        s->_frameName = frameName;
        return true;
    });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Scale9Sprite::~Scale9Sprite() {
    if (_frame) _frame->release();
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !frame->getTexture()) return false;
    // Retained before the old frame is released, so that passing the frame already held cannot
    // destroy it in between.
    frame->retain();
    if (_frame) _frame->release();
    _frame = frame;
    _originalSize = frame->getRect().size;
    // An empty rectangle asks for the default thirds, which are computed from _originalSize, so
    // that has to be set first.
    setCapInsets(Rect{});
    setContentSize(_originalSize);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    // The rectangle is the stretching middle, measured from the picture's top left. If either side
    // is not positive, both axes fall back to thirds: a 30x60 picture gets a middle of 10x20 at
    // (10, 20).
    if (insets.size.width <= 0 || insets.size.height <= 0) {
        // The middle third stretches; the outer thirds are the corners and edges.
        _capInsets =
            Rect{_originalSize.width / 3, _originalSize.height / 3, _originalSize.width / 3, _originalSize.height / 3};
    } else {
        _capInsets = insets;
    }
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_frame || _contentSize.width <= 0 || _contentSize.height <= 0) return;
    Texture2D* texture = _frame->getTexture();
    const float scale = Director::getInstance()->getContentScaleFactor();
    const float tw = static_cast<float>(texture->getPixelsWide());
    const float th = static_cast<float>(texture->getPixelsHigh());
    const Rect r = _frame->getRectInPixels();
    const float W = _originalSize.width, H = _originalSize.height;

    // Borders of the picture (design units), x from the left and y from the top.
    float left = _capInsets.origin.x, top = _capInsets.origin.y;
    float right = W - left - _capInsets.size.width, bottom = H - top - _capInsets.size.height;
    // Where the target is smaller than the borders, the borders shrink together.
    float fx = std::min(1.0f, _contentSize.width / std::max(left + right, 1e-6f));
    // The small floor avoids a division by zero when there are no borders; the factor is then 1
    // for a target of ordinary size.
    float fy = std::min(1.0f, _contentSize.height / std::max(top + bottom, 1e-6f));

    // The picture is cut at its full borders even when the target's shrink, so corners are
    // squeezed, not cropped.
    const float srcX[4] = {0, left, W - right, W};
    const float srcY[4] = {0, top, H - bottom, H};
    // With borders of 10 and 10 and a content width of 15, fx is 0.75 and the cuts are 0, 7.5,
    // 7.5, 15: the middle column is empty and gets skipped below.
    const float dstX[4] = {0, left * fx, _contentSize.width - right * fx, _contentSize.width};
    // Node space has y up: the picture's top row is at the content height.
    const float dstY[4] = {_contentSize.height, _contentSize.height - top * fy, bottom * fy, 0};

    auto texCoord = [&](float px, float py, float& u, float& v) {
        // A rotated frame lies turned a quarter clockwise in its sheet: the picture's x runs down
        // the texture and its y runs from right to left, hence H - py.
        if (_frame->isRotated()) {
            u = (r.origin.x + (H - py) * scale) / tw;
            v = (r.origin.y + px * scale) / th;
        } else {
            u = (r.origin.x + px * scale) / tw;
            v = (r.origin.y + py * scale) / th;
        }
    };

    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (dstX[col + 1] <= dstX[col] || dstY[row] <= dstY[row + 1]) continue;
            Quad q{};
            // BL, BR, TL, TR in node space; the picture's rows run top to bottom.
            const int cx[4] = {col, col + 1, col, col + 1};
            const int cy[4] = {row + 1, row + 1, row, row};
            for (int i = 0; i < 4; ++i) {
                Point p = nodeToWorld.apply(Point{dstX[cx[i]], dstY[cy[i]]});
                q.v[i].x = p.x;
                q.v[i].y = p.y;
                // The same indices pick the source and the target cut, which ties each corner to
                // its place in the picture.
                texCoord(srcX[cx[i]], srcY[cy[i]], q.v[i].u, q.v[i].v);
                setVertexColor(q.v[i], _color, _opacity);
            }
            renderer.drawQuad(texture, q);
        }
    }
}

} // namespace eng
