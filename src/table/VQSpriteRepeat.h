// A sprite whose texture rectangle may be larger than its image and whose texture repeats in
// both directions (linear filter), for tiled patterns such as the laid tablecloth. It holds
// the image's texture like any sprite; the texture itself stays in the texture cache.
#pragma once
#include "engine/scene/Sprite.h"

class VQSpriteRepeat : public eng::Sprite {
public:
    // The image `file` tiled over the rectangle (x, y, width, height); nullptr when the image
    // cannot be loaded. The repeat starts at the image's top-left corner.
    static VQSpriteRepeat* createWithFileNameWidthHeight(const char* file, int width, int height, int x, int y);

private:
    VQSpriteRepeat() = default;
};
