/*
 * Builds a sprite over a chosen texture rectangle and turns on repeating.
 */
#include "table/VQSpriteRepeat.h"

VQSpriteRepeat* VQSpriteRepeat::createWithFileNameWidthHeight(const char* file, int width, int height, int x, int y) {
    if (!file) return nullptr;
    auto* sprite = new VQSpriteRepeat();
    const eng::Rect rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                         static_cast<float>(height));
    const bool built = sprite->initWithFile(file, rect);
    // Waits for a successful load, as there may be no texture to set before that.
    if (built) sprite->getTexture()->setRepeat(true);
    return eng::autoreleaseIfBuilt(sprite, built);
}
