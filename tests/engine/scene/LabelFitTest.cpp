/*
 * Checks that fitLabel wraps a label and picks a scale that makes it fit a box. The tests expect
 * the requested scale back when wrapping is enough, and a smaller one, down to a floor, when a
 * long word or too many lines do not fit. They compare the returned scale with the size measured
 * on the label afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelFit.h"
#include "support/EngineReset.h"

using namespace eng;

namespace {

// The game's text font at scale 1: real glyph widths, so the fitting means something.
class LabelFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetEngine();
        FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/Scale1"});
    }
    void TearDown() override { testsupport::resetEngine(); }

    static Label* label(const std::string& text) {
        Label* l = Label::createWithBMFont("default_comic.fnt", text, TextHAlignment::CENTER);
        EXPECT_NE(l, nullptr);
        return l;
    }
    // The ink in the parent's units, the label's anchor at the origin.
    static Size drawnSize(const Label& l) {
        const Rect ink = inkBounds(l);
        // Both sizes are in the label's own units, hence the scale. The height takes the larger of
        // ink and content, so low glyphs do not make the text seem shorter than its lines.
        return {ink.size.width * l.getScale(), std::max(ink.size.height, l.getContentSize().height) * l.getScale()};
    }
};

TEST_F(LabelFitTest, ShortTextKeepsItsScaleAndWrapsByWordsToTheBox) {
    Label* l = label("Musik an");
    EXPECT_FLOAT_EQ(fitLabel(*l, {200, 40}, 1.2f), 1.2f);
    EXPECT_EQ(l->getLineCount(), 1u);

    l = label("Informationen für Nutzer mit Wohnsitz in der Europäischen Union");
    const float s = fitLabel(*l, {150, 200}, 1.0f);
    EXPECT_FLOAT_EQ(s, 1.0f);
    EXPECT_GT(l->getLineCount(), 2u);
    EXPECT_LE(drawnSize(*l).width, 150);
}

TEST_F(LabelFitTest, AWordLongerThanTheLineShrinksTheScaleUntilItFits) {
    Label* l = label("Tietoa Euroopan unionissa asuville käyttäjille");
    const float wide = widestWordWidth(*l);
    // If the widest word already fitted 40 units, nothing would force the scale down and the test
    // would prove nothing.
    ASSERT_GT(wide, 40);
    const float s = fitLabel(*l, {40, 200}, 1.0f);
    EXPECT_LT(s, 1.0f);
    EXPECT_LE(wide * s, 40);
    EXPECT_LE(drawnSize(*l).width, 40.5f);
}

TEST_F(LabelFitTest, TooManyLinesShrinkTheScaleUntilTheyFitTheHeight) {
    Label* l = label("We use device identifiers to personalise content and ads, to provide social media features");
    // A smaller scale also gives longer lines: at 0.5, a box 120 wide holds 240 label units per
    // line.
    const float s = fitLabel(*l, {120, 40}, 1.0f);
    EXPECT_LT(s, 1.0f);
    EXPECT_LE(drawnSize(*l).height, 40);
    EXPECT_LE(drawnSize(*l).width, 120);
}

TEST_F(LabelFitTest, HardLineBreaksStayAndAnImpossibleBoxStopsAtTheSmallestScale) {
    Label* l = label("one\ntwo\nthree");
    fitLabel(*l, {200, 200}, 1.0f);
    EXPECT_EQ(l->getLineCount(), 3u);

    l = label("one\ntwo\nthree\nfour\nfive\nsix");
    const float s = fitLabel(*l, {200, 1}, 1.0f);
    // Six lines cannot fit a height of 1, so the search ends near its floor m, between 0.95m and
    // about 1.053m.
    EXPECT_GE(s, MIN_FIT_SCALE * 0.95f);
    EXPECT_LT(s, MIN_FIT_SCALE / 0.95f);
}

} // namespace
