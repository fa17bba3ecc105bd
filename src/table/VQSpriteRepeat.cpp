#include "table/VQSpriteRepeat.h"

#include "engine/core/TextureCache.h"

VQSpriteRepeat* VQSpriteRepeat::createWithFileNameWidthHeight(const char* file, int width, int height, int x,
                                                              int y) {
    if (!file) return nullptr;
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
    auto* sprite = new VQSpriteRepeat();
    // The texture repeats before the sprite takes its rectangle, which may exceed the image.
    if (texture) texture->setRepeat(true);
    const eng::Rect rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                         static_cast<float>(height));
    if (!texture || !sprite->initWithFile(file, rect)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}
