/*
 * Turns a string into positioned bitmap-font glyphs and draws one quad for each. A change of text,
 * alignment or width limit reruns layout(), which splits lines with breakLines, measures them with
 * widthOf and fills _glyphs through placeLine; draw() only reads that result. Font metrics are
 * divided by the content scale factor, so positions and sizes are in node units, with y pointing
 * up.
 */
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/base/Utf8.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace eng {

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                               int maxLineWidth) {
    auto* label = new Label();
    return autoreleaseIfBuilt(label, label->initWithBMFont(fntFile, text, alignment, maxLineWidth));
}

bool Label::initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                           int maxLineWidth) {
    _font = FontCache::getInstance()->getFont(fntFile);
    if (!_font) return false;
    _text = text;
    _alignment = alignment;
    // A negative limit becomes 0, which means no wrapping.
    _maxLineWidth = static_cast<float>(std::max(0, maxLineWidth));
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void Label::setAlignment(TextHAlignment alignment) {
    _alignment = alignment;
    layout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = std::max(0.0f, width);
    layout();
}

float Label::getLineHeight() const {
    if (!_font) return 0;
    return _font->lineHeight / Director::getInstance()->getContentScaleFactor();
}

// Kerning between prev and cp is counted in the advance of cp; prev is 0 at the start of a line.
// With scale 2, an advance of 20 and kerning of -2 give 10 - 1 = 9. A missing glyph adds no
// advance of its own.
float Label::advanceOf(uint32_t cp, uint32_t prev) const {
    const float s = Director::getInstance()->getContentScaleFactor();
    const BMGlyph* g = _font->glyph(cp);
    float a = g ? g->xAdvance / s : 0;
    if (prev) {
        auto k = _font->kernings.find({prev, cp});
        if (k != _font->kernings.end()) a += k->second / s;
    }
    return a;
}

// Must add up the same advances and kerning as placeLine, or centred and right-aligned lines would
// land off their place.
float Label::widthOf(const std::vector<uint32_t>& line) const {
    float w = 0;
    for (size_t i = 0; i < line.size(); ++i) w += advanceOf(line[i], i ? line[i - 1] : 0);
    return w;
}

// Breaks the text into lines: at '\n' always; at spaces when a width limit is set.
std::vector<std::vector<uint32_t>> Label::breakLines() const {
    // Starting with one empty line means an empty text still takes the height of one line.
    std::vector<std::vector<uint32_t>> lines(1);
    float penX = 0;
    size_t lastSpace = std::string::npos;
    for (uint32_t cp : decodeUtf8(_text)) {
        auto& line = lines.back();
        if (cp == '\n') {
            lines.emplace_back();
            penX = 0;
            lastSpace = std::string::npos;
            continue;
        }
        float a = advanceOf(cp, line.empty() ? 0 : line.back());
        // A character wider than the limit still goes on an empty line, as breaking there would
        // gain nothing. Spaces may run past the limit; layout() leaves trailing ones out of the
        // width. With advances of 10 and a limit of 50, "ab cde" overflows at 'e': the line is cut
        // to "ab", "cd" is carried over, and 'e' joins it.
        if (_maxLineWidth > 0 && penX + a > _maxLineWidth && !line.empty() && cp != ' ') {
            // The word begun so far moves to a new line with this character.
            std::vector<uint32_t> carry;
            if (lastSpace != std::string::npos) {
                carry.assign(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
                // Cuts off the space as well, after the word behind it has been copied. With no
                // space in the line, nothing is carried and the break falls inside the word.
                line.resize(lastSpace);
            }
            // push_back may move the lines in memory, so the reference `line` must not be used
            // after this; the code goes through lines.back() instead.
            lines.push_back(carry);
            penX = widthOf(carry);
            lastSpace = std::string::npos;
            // The preceding character may have changed or gone, and the kerning with it, so the
            // advance is worked out again.
            a = advanceOf(cp, lines.back().empty() ? 0 : lines.back().back());
        }
        // Taken before the push, so it is the index of the space itself.
        if (cp == ' ') lastSpace = lines.back().size();
        lines.back().push_back(cp);
        penX += a;
    }
    return lines;
}

// Lays one line's glyphs from `x`, its top at `top`.
void Label::placeLine(const std::vector<uint32_t>& line, float x, float top) {
    const float s = Director::getInstance()->getContentScaleFactor();
    for (size_t i = 0; i < line.size(); ++i) {
        const BMGlyph* g = _font->glyph(line[i]);
        if (i) {
            auto k = _font->kernings.find({line[i - 1], line[i]});
            if (k != _font->kernings.end()) x += k->second / s;
        }
        if (!g) continue;
        Size size{g->rect.size.width / s, g->rect.size.height / s};
        // Glyphs without an area, as a space often is, get no quad but still move the pen.
        if (size.width > 0 && size.height > 0) {
            // yOffset counts down from the line's top, while origin is the glyph's bottom-left
            // corner. With top 40, scale 2, yOffset 8 and a scaled height of 10, the bottom is 40
            // - 4 - 10 = 26.
            Point origin{x + g->xOffset / s, top - g->yOffset / s - size.height};
            _glyphs.push_back({g, origin, size});
        }
        x += g->xAdvance / s;
    }
}

void Label::layout() {
    _glyphs.clear();
    _lineCount = 0;
    if (!_font) return;
    const float lineHeight = getLineHeight();
    const std::vector<std::vector<uint32_t>> lines = breakLines();

    std::vector<float> widths;
    float maxWidth = 0;
    for (const auto& line : lines) {
        float w = widthOf(line);
        // Trailing spaces do not count towards alignment.
        for (size_t i = line.size(); i > 0 && line[i - 1] == ' '; --i) w -= advanceOf(' ', 0);
        widths.push_back(std::max(0.0f, w));
        maxWidth = std::max(maxWidth, widths.back());
    }
    // With a limit set, the box keeps that full width even if the text is narrower, so alignment
    // is relative to the limit.
    float boxWidth = _maxLineWidth > 0 ? _maxLineWidth : maxWidth;
    float height = lineHeight * static_cast<float>(lines.size());
    _lineCount = lines.size();

    for (size_t li = 0; li < lines.size(); ++li) {
        // In a box 100 wide, a line of width 60 starts at 20 when centred and at 40 when
        // right-aligned.
        float shift = _alignment == TextHAlignment::LEFT     ? 0
                      : _alignment == TextHAlignment::CENTER ? (boxWidth - widths[li]) * 0.5f
                                                             : boxWidth - widths[li];
        // Lines are placed from the top down: three lines of height 20 have their tops at 60, 40
        // and 20.
        placeLine(lines[li], shift, height - lineHeight * static_cast<float>(li));
    }
    setContentSize({boxWidth, height});
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!_font) return;
    for (const Glyph& glyph : _glyphs) {
        // A glyph that names a page the font does not have is skipped rather than read out of
        // bounds.
        if (glyph.glyph->page < 0 || static_cast<size_t>(glyph.glyph->page) >= _font->pages.size()) continue;
        Texture2D* page = _font->pages[static_cast<size_t>(glyph.glyph->page)];
        if (!page) continue;
        const float tw = static_cast<float>(page->getPixelsWide());
        const float th = static_cast<float>(page->getPixelsHigh());
        const Rect& r = glyph.glyph->rect;
        float l = r.origin.x / tw, rr = r.getMaxX() / tw, t = r.origin.y / th, b = r.getMaxY() / th;
        const Point corners[4] = {glyph.origin,
                                  {glyph.origin.x + glyph.size.width, glyph.origin.y},
                                  {glyph.origin.x, glyph.origin.y + glyph.size.height},
                                  {glyph.origin.x + glyph.size.width, glyph.origin.y + glyph.size.height}};
        // Matches the corner order bottom-left, bottom-right, top-left, top-right. Page rows count
        // down from the top, so the lower corners take b: a rect at y 32, 16 high, on a page of
        // 128 gives t = 0.25 and b = 0.375.
        const float uv[4][2] = {{l, b}, {rr, b}, {l, t}, {rr, t}};
        Quad q{};
        for (int i = 0; i < 4; ++i) {
            Point p = nodeToWorld.apply(corners[i]);
            // Positions are already in world space here; the zeros are colour channels that
            // setVertexColor fills next.
            q.v[i] = {p.x, p.y, uv[i][0], uv[i][1], 0, 0, 0, 0};
            setVertexColor(q.v[i], _color, _opacity);
        }
        renderer.drawQuad(page, q);
    }
}

} // namespace eng
