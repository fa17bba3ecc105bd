#include "table/VQSpriteRepeat.h"

VQSpriteRepeat* VQSpriteRepeat::createWithFileNameWidthHeight(const char* file, int width, int height, int x,
                                                              int y) {
    if (!file) return nullptr;
    auto* sprite = new VQSpriteRepeat();
    const eng::Rect rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                         static_cast<float>(height));
    if (!sprite->initWithFile(file, rect)) {
        delete sprite;
        return nullptr;
    }
    sprite->getTexture()->setRepeat(true);
    sprite->autorelease();
    return sprite;
}
