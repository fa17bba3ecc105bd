#include "engine/scene/LabelFit.h"

#include <algorithm>

#include "engine/base/Utf8.h"
#include "engine/core/Director.h"

namespace eng {

namespace {
// Each step down takes this share off the scale: fine enough that no text ends much smaller
// than it could be.
constexpr float kShrinkStep = 0.95f;

// The label's laid-out height, taking in glyphs that reach above or below their lines.
float fittedHeight(const Label& label) {
    const Rect ink = inkBounds(label);
    const float contentHeight = label.getContentSize().height;
    if (ink.size.width <= 0) return contentHeight;
    return std::max(ink.getMaxY(), contentHeight) - std::min(ink.getMinY(), 0.0f);
}
} // namespace

float widestWordWidth(const Label& label) {
    const BMFont* font = label.getFont();
    if (!font) return 0;
    const float s = Director::getInstance()->getContentScaleFactor();
    float widest = 0, word = 0;
    uint32_t previous = 0;
    for (uint32_t cp : decodeUtf8(label.getString())) {
        if (cp == ' ' || cp == '\n') {
            word = 0;
            previous = 0;
            continue;
        }
        if (const BMGlyph* g = font->glyph(cp)) word += g->xAdvance / s;
        if (previous) {
            auto k = font->kernings.find({previous, cp});
            if (k != font->kernings.end()) word += k->second / s;
        }
        previous = cp;
        widest = std::max(widest, word);
    }
    return widest;
}

Rect inkBounds(const Label& label) {
    const auto& glyphs = label.getGlyphs();
    if (glyphs.empty()) return {};
    float minX = glyphs[0].origin.x, minY = glyphs[0].origin.y, maxX = minX, maxY = minY;
    for (const Label::Glyph& g : glyphs) {
        minX = std::min(minX, g.origin.x);
        minY = std::min(minY, g.origin.y);
        maxX = std::max(maxX, g.origin.x + g.size.width);
        maxY = std::max(maxY, g.origin.y + g.size.height);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

float fitLabel(Label& label, Size box, float scale) {
    const float widest = widestWordWidth(label);
    // Glyphs may stand out of their advance by a little (a slanted or bold face): leave that.
    if (widest > 0) scale = std::min(scale, box.width / (widest * 1.05f));
    const float smallest = scale * MIN_FIT_SCALE;
    for (;;) {
        label.setMaxLineWidth(box.width / scale);
        if (fittedHeight(label) * scale <= box.height || scale * kShrinkStep < smallest) break;
        scale *= kShrinkStep;
    }
    label.setScale(scale);
    return scale;
}

} // namespace eng
