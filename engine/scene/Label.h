// Text in a BMFont: glyph quads laid out in lines, aligned left, centre or right within the
// width limit (0 = none, lines break only at '\n'; otherwise words wrap). The label's tint
// and opacity colour its glyphs. The content size is the laid-out text.
#pragma once
#include <string>
#include <vector>

#include "engine/core/FontCache.h"
#include "engine/scene/Node.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };

class Label : public Node {
public:
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment alignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    bool initWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment alignment,
                        int maxLineWidth);

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextHAlignment alignment);
    TextHAlignment getAlignment() const { return _alignment; }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    // Same as setMaxLineWidth (a fixed-width text box).
    void setWidth(float width) { setMaxLineWidth(width); }
    const BMFont* getFont() const { return _font; }
    float getLineHeight() const;
    size_t getLineCount() const { return _lineCount; }

    struct Glyph {
        const BMGlyph* glyph;
        Point origin; // bottom-left in node space (design units)
        Size size;    // design units
    };
    const std::vector<Glyph>& getGlyphs() const { return _glyphs; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescriptionText() const override { return _text; }

protected:
    Label() { _anchorPoint = Point{0.5f, 0.5f}; }
    void layout();
    // The steps of layout(): a character's advance after `prev` (0: none), a line's width,
    // the text broken into lines, and one line's glyphs placed.
    float advanceOf(uint32_t cp, uint32_t prev) const;
    float widthOf(const std::vector<uint32_t>& line) const;
    std::vector<std::vector<uint32_t>> breakLines() const;
    void placeLine(const std::vector<uint32_t>& line, float x, float top);

    const BMFont* _font = nullptr;
    std::string _text;
    TextHAlignment _alignment = TextHAlignment::LEFT;
    float _maxLineWidth = 0;
    size_t _lineCount = 0;
    std::vector<Glyph> _glyphs;
};

} // namespace eng
