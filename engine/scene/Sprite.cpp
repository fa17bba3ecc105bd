/*
 * Turns an image file, a cached frame or a bare texture into one tinted quad. Each factory passes
 * its init method to make, and a successful init ends in setTextureRect, which sets the region,
 * its rotation and the content size together. The frame and texture are held by reference count
 * and released in the destructor. Drawing reads that stored state afresh through makeQuad, so
 * flips and new frames show at the next draw without any rebuild.
 */
#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/core/TextureCache.h"
#include "engine/render/Renderer.h"

namespace eng {
// Runs the given init on a new sprite. A failed init deletes it, and the destructor releases
// whatever was already retained; a successful one leaves the sprite to the autorelease pool, so
// callers must retain or parent it to keep it.
template <class F>
Sprite* Sprite::make(F&& initialise) {
    auto* sprite = new Sprite();
    if (!initialise(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

namespace {
float scaleFactor() { return Director::getInstance()->getContentScaleFactor(); }
} // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}
Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(file, rect); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite::~Sprite() {
    if (_frame) _frame->release();
    if (_texture) _texture->release();
}

// Succeeds without a picture: the sprite has zero size and draw skips it until a texture and a
// region are set.
bool Sprite::init() {
    setTexture(nullptr);
    setTextureRect(Rect{});
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    _frameName = file;
    return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return false;
    _frameName = file;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;
    if (!initWithSpriteFrame(frame)) return false;
    _frameName = frameName;
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setFrameInternal(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect{Point{}, texture->getContentSize()});
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// Retains the new texture before releasing the old one, so passing the texture already held cannot
// destroy it midway. Null just drops the current one.
void Sprite::setTexture(Texture2D* texture) {
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
}

// The frame must not be null; callers check first. The content size comes from the untrimmed size,
// so swapping between differently trimmed frames of one animation does not shift the picture.
void Sprite::setFrameInternal(SpriteFrame* frame) {
    frame->retain();
    if (_frame) _frame->release();
    _frame = frame;
    setTexture(frame->getTexture());
    _unflippedOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // A frame passed by pointer brings no name, so the old one is cleared rather than left
    // describing another picture.
    _frameName.clear();
    setFrameInternal(frame);
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // An unknown name leaves the current picture and its name untouched.
    if (!frame) return false;
    setFrameInternal(frame);
    _frameName = frameName;
    return true;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// The region is what gets drawn, while the untrimmed size becomes the layout box; makeQuad places
// the first inside the second. For a rotated region, rect.size is still the upright picture's
// size.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
}

Quad Sprite::makeQuad(const AffineTransform& nodeToWorld) const {
    Quad q{};
    Point offset = _unflippedOffset;
    if (_flippedX) offset.x = -offset.x;
    if (_flippedY) offset.y = -offset.y;
    // Centres the trimmed region in the content box, then shifts it by the trim offset. With
    // content width 100, region width 60 and offset 5, x runs from 25 to 85; flipped, the offset
    // is -5 and x runs from 15 to 75, the mirror image about 50.
    float x0 = offset.x + (_contentSize.width - _rect.size.width) * 0.5f;
    float y0 = offset.y + (_contentSize.height - _rect.size.height) * 0.5f;
    float x1 = x0 + _rect.size.width, y1 = y0 + _rect.size.height;
    const Point corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};

    // Texture coordinates of the corners BL, BR, TL, TR before flipping.
    float uv[4][2] = {};
    if (_texture) {
        // The region is in design units but the texture is measured in pixels. At scale 2, x 10
        // and width 30 in a 256 pixel texture give u from 20/256 to 80/256.
        float scale = scaleFactor();
        float tw = static_cast<float>(_texture->getPixelsWide());
        float th = static_cast<float>(_texture->getPixelsHigh());
        float rx = _rect.origin.x * scale, ry = _rect.origin.y * scale;
        float rw = _rect.size.width * scale, rh = _rect.size.height * scale;
        if (_rectRotated) {
            // Stored turned clockwise: the picture's left edge is the region's top edge.
            float l = rx / tw, r = (rx + rh) / tw, t = ry / th, b = (ry + rw) / th;
            // Width and height trade places in the texture: a 30 by 40 picture covers 40 across
            // and 30 down.
            float turned[4][2] = {{l, t}, {l, b}, {r, t}, {r, b}};
            std::copy(&turned[0][0], &turned[0][0] + 8, &uv[0][0]);
        } else {
            float l = rx / tw, r = (rx + rw) / tw, t = ry / th, b = (ry + rh) / th;
            float upright[4][2] = {{l, b}, {r, b}, {l, t}, {r, t}};
            std::copy(&upright[0][0], &upright[0][0] + 8, &uv[0][0]);
        }
    }
    // Flipping leaves the corners in place and exchanges which texture coordinates they take. Both
    // flips together give the order 3, 2, 1, 0, a half turn.
    int index[4] = {0, 1, 2, 3};
    if (_flippedX) {
        std::swap(index[0], index[1]);
        std::swap(index[2], index[3]);
    }
    if (_flippedY) {
        std::swap(index[0], index[2]);
        std::swap(index[1], index[3]);
    }
    for (int i = 0; i < 4; ++i) {
        Point p = nodeToWorld.apply(corners[i]);
        q.v[i].x = p.x;
        q.v[i].y = p.y;
        q.v[i].u = uv[index[i]][0];
        q.v[i].v = uv[index[i]][1];
        setVertexColor(q.v[i], _color, _opacity);
    }
    return q;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_texture || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    renderer.drawQuad(_texture, makeQuad(nodeToWorld));
}

} // namespace eng
