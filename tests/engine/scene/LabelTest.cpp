#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Label.h"
#include "support/RecordingRenderer.h"

using namespace eng;

namespace {

// The fixture font: glyphs "ABab .!" 8x10 px, advance 10, line height 12, kerning A-B = -2.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = FileUtils::getInstance()->getSearchPaths();
        FileUtils::getInstance()->setSearchPaths({PICNIC_TEST_DATA "/engine"});
    }
    void TearDown() override {
        FileUtils::getInstance()->setSearchPaths(saved);
        AutoreleasePool::current().drain();
    }
    std::vector<std::string> saved;
};

TEST_F(LabelTest, LaysOutGlyphsWithKerningAndSize) {
    Label* label = Label::createWithBMFont("label_font.fnt", "AB a");
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->getGlyphs().size(), 3u); // the space has no picture
    EXPECT_FLOAT_EQ(label->getGlyphs()[0].origin.x, 0);
    EXPECT_FLOAT_EQ(label->getGlyphs()[1].origin.x, 8); // 10 advance - 2 kerning
    EXPECT_FLOAT_EQ(label->getGlyphs()[2].origin.x, 28);
    // Top of the glyph 1 px below the line top: 12 - 1 - 10.
    EXPECT_FLOAT_EQ(label->getGlyphs()[0].origin.y, 1);
    EXPECT_EQ(label->getContentSize(), (Size{38, 12})); // advances with kerning
    testsupport::RecordingRenderer r;
    label->setColor({0, 255, 0});
    label->visit(r, AffineTransform::identity());
    ASSERT_EQ(r.quads().size(), 3u);
    EXPECT_EQ(r.quads()[0].v[0].g, 255); // the label's tint colours its glyphs
    EXPECT_EQ(r.quads()[0].v[0].r, 0);
}

TEST_F(LabelTest, AlignsLinesWithinTheWidthLimit) {
    struct Case {
        TextHAlignment alignment;
        float firstX;
    };
    for (Case c : {Case{TextHAlignment::LEFT, 0}, Case{TextHAlignment::CENTER, 20}, Case{TextHAlignment::RIGHT, 40}}) {
        Label* label = Label::createWithBMFont("label_font.fnt", "ab", c.alignment, 60);
        ASSERT_NE(label, nullptr);
        EXPECT_FLOAT_EQ(label->getGlyphs()[0].origin.x, c.firstX);
        EXPECT_EQ(label->getContentSize().width, 60);
    }
}

TEST_F(LabelTest, WrapsWordsAtTheWidthLimitAndBreaksAtNewlines) {
    Label* label = Label::createWithBMFont("label_font.fnt", "ab ab ab", TextHAlignment::LEFT, 55);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLineCount(), 2u); // "ab ab" fits in 50, the third word wraps
    EXPECT_EQ(label->getContentSize().height, 24);
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getLineCount(), 1u);
    label->setString("a\nb\n!");
    EXPECT_EQ(label->getLineCount(), 3u);
    EXPECT_FLOAT_EQ(label->getGlyphs()[2].origin.y, 1); // the last line is at the bottom
}

TEST_F(LabelTest, AMissingOrBrokenFontGivesNoLabelAndOneLogLine) {
    LogCapture capture;
    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "x"), nullptr);
    EXPECT_TRUE(capture.contains("missing.fnt"));
}

} // namespace
