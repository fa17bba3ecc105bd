/*
 * Checks a button built from a shadow, a face, an icon and a label: what each kind sets on them,
 * how disabling dims them, and how a tap moves them. The parts are reached through TestPeer, and
 * each test puts its own button on the running scene, so that actions advance with runFrames.
 * Sounds are counted from the trace log that the fixture captures. Several tests first put the
 * button in another state, because a kind has to reset what an earlier kind or the owner left
 * behind.
 */
#include <gtest/gtest.h>

#include "engine/base/Geometry.h"
#include "support/TestPeer.h"
#include "ui/ArtFixture.h"
#include "ui/ButtonBase.h"
#include "ui/VQColorManager.h"

namespace {

using uitest::ArtTest;

class ButtonBaseTest : public ArtTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
    // Callers therefore assert on the returned pointer before they use it.
    ButtonBase* makeButton() {
        ButtonBase* button = ButtonBase::create();
        EXPECT_NE(button, nullptr);
        return button ? onStage(button) : nullptr;
    }
};

// Compares channel by channel, so a failure names the part and shows which channel is off.
void expectRgb(const eng::Rgb& actual, const eng::Rgb& expected, const char* what) {
    EXPECT_EQ(actual.r, expected.r) << what;
    EXPECT_EQ(actual.g, expected.g) << what;
    EXPECT_EQ(actual.b, expected.b) << what;
}

void expectSize(const eng::Size& actual, const eng::Size& expected, const char* what) {
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

TEST_F(ButtonBaseTest, WithoutAKindItIsAGreenFaceOverAGrayShadowWithAGreenCross) {
    ButtonBase* button = makeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getButtonType(), BUTTONBASE_NONE);

    expectRgb(TestPeer::_face(button)->getColor(), VQColorManager::getColor3B(COLOR_GREEN), "face");
    expectRgb(TestPeer::_shadow(button)->getColor(), {166, 166, 166}, "shadow");
    expectRgb(TestPeer::_icon(button)->getColor(), {0, 255, 0}, "icon");
    EXPECT_EQ(TestPeer::_icon(button)->getDescriptionFrame(), "btn_no.png");
    EXPECT_TRUE(TestPeer::_icon(button)->isVisible());
    EXPECT_FALSE(TestPeer::_label(button)->isVisible());
    EXPECT_EQ(TestPeer::_label(button)->getString(), "");

    expectSize(TestPeer::_shadow(button)->getContentSize(), {50, 30}, "shadow");
    // The face is half a unit wider than the shadow, and the button takes the face's size, not the
    // shadow's.
    expectSize(TestPeer::_face(button)->getContentSize(), {50.5f, 30}, "face");
    expectSize(button->getContentSize(), {50.5f, 30}, "button");
    // The shadow sticks out 5 units below the face. That is also the distance a tap moves the
    // face.
    EXPECT_EQ(TestPeer::_shadow(button)->getPosition(), eng::Point(0, -5));
    EXPECT_EQ(TestPeer::_face(button)->getPosition(), eng::Point(0, 0));
    // Shadow under face under icon under label.
    EXPECT_LT(TestPeer::_shadow(button)->getLocalZOrder(), TestPeer::_face(button)->getLocalZOrder());
    EXPECT_LT(TestPeer::_face(button)->getLocalZOrder(), TestPeer::_icon(button)->getLocalZOrder());
    EXPECT_LT(TestPeer::_icon(button)->getLocalZOrder(), TestPeer::_label(button)->getLocalZOrder());
}

TEST_F(ButtonBaseTest, EachKindHasItsColoursSizeAndContentWhateverCameBefore) {
    struct Kind {
        int type;
        eng::Rgb face;
        // The shadow's colour is compared only when this is true, but its size is compared either
        // way, because the face's size follows from it even when the shadow is hidden.
        bool shadowShown;
        eng::Rgb shadow;
        eng::Size shadowSize;
        bool icon;
        bool label;
        const char* text; // nullptr: the owner's text stays
        eng::Rgb labelColor;
    };
    const eng::Rgb gray{166, 166, 166};
    const eng::Rgb ink = VQColorManager::getColor3B(COLOR_INK);
    const eng::Rgb paper = VQColorManager::getColor3B(COLOR_PAPER);
    const Kind kinds[] = {
        {BUTTONBASE_CLOSE,
         VQColorManager::getColor3B(COLOR_RED),
         true,
         VQColorManager::getColor3B(COLOR_DARK_RED),
         {50, 30},
         true,
         false,
         nullptr,
         gray},
        {BUTTONBASE_NUMBER, {245, 245, 245}, true, {225, 225, 225}, {50, 25}, false, true, nullptr, gray},
        {BUTTONBASE_OK, paper, false, {166, 166, 166}, {220, 30}, false, true, "OK", ink},
        {BUTTONBASE_SEE_MORE, paper, false, {166, 166, 166}, {220, 30}, false, true, "SEE MORE", ink},
    };
    // Each kind applied to a fresh button and on top of every other kind.
    for (const Kind& k : kinds) {
        // -1 leaves the button as created, and the other values are cast to a kind and applied
        // first. Four kinds after five beginnings make 20 buttons.
        for (int before : {-1, 0, 1, 90, 91}) {
            SCOPED_TRACE(testing::Message() << "kind " << k.type << " after " << before);
            ButtonBase* button = makeButton();
            ASSERT_NE(button, nullptr);
            // The text goes in before any kind, as a marker that shows later whether a kind wrote
            // over it.
            button->setButtonText("7");
            if (before != -1) button->setButtonType(static_cast<BUTTONBASE_TYPE>(before));
            // The flipped icon and the doubled label are leftovers set on purpose: the kind
            // applied next has to undo both.
            TestPeer::_icon(button)->setFlippedX(true);
            TestPeer::_label(button)->setScale(2.0f);
            button->setButtonType(static_cast<BUTTONBASE_TYPE>(k.type));

            EXPECT_EQ(button->getButtonType(), k.type);
            expectRgb(TestPeer::_face(button)->getColor(), k.face, "face");
            EXPECT_EQ(TestPeer::_shadow(button)->isVisible(), k.shadowShown);
            if (k.shadowShown) expectRgb(TestPeer::_shadow(button)->getColor(), k.shadow, "shadow");
            expectSize(TestPeer::_shadow(button)->getContentSize(), k.shadowSize, "shadow");
            // A shadow of 50 x 30 asks for a face of 50.5 x 30, and one of 220 x 30 for 220.5 x
            // 30.
            expectSize(TestPeer::_face(button)->getContentSize(), {k.shadowSize.width + 0.5f, k.shadowSize.height},
                       "face");
            expectSize(button->getContentSize(), TestPeer::_face(button)->getContentSize(), "button");
            EXPECT_EQ(TestPeer::_icon(button)->isVisible(), k.icon);
            EXPECT_FALSE(TestPeer::_icon(button)->isFlippedX());
            if (k.icon) {
                expectRgb(TestPeer::_icon(button)->getColor(), {255, 255, 255}, "icon");
                EXPECT_EQ(TestPeer::_icon(button)->getDescriptionFrame(), "btn_no.png");
            }
            EXPECT_EQ(TestPeer::_label(button)->isVisible(), k.label);
            EXPECT_FLOAT_EQ(TestPeer::_label(button)->getScale(), 1.0f);
            if (k.label) {
                expectRgb(TestPeer::_label(button)->getColor(), k.labelColor, "label");
                if (k.text) {
                    EXPECT_EQ(TestPeer::_label(button)->getString(), k.text);
                } else {
                    // The number kind writes no text of its own.
                    const char* kept = before == BUTTONBASE_OK         ? "OK"
                                       : before == BUTTONBASE_SEE_MORE ? "SEE MORE"
                                                                       : "7";
                    EXPECT_EQ(TestPeer::_label(button)->getString(), kept);
                }
            }
        }
    }
}

TEST_F(ButtonBaseTest, AnUnknownKindLeavesAPlainFaceOverItsShadow) {
    ButtonBase* button = makeButton();
    ASSERT_NE(button, nullptr);
    // The two kinds before the unknown one leave something to clear: OK hides the shadow and shows
    // the label, then the close kind brings back the shadow and shows the icon. With 42 only face
    // and shadow may remain.
    button->setButtonType(BUTTONBASE_OK);
    button->setButtonType(BUTTONBASE_CLOSE);
    button->setButtonType(static_cast<BUTTONBASE_TYPE>(42));
    EXPECT_EQ(button->getButtonType(), 42);
    EXPECT_TRUE(TestPeer::_face(button)->isVisible());
    EXPECT_TRUE(TestPeer::_shadow(button)->isVisible());
    EXPECT_FALSE(TestPeer::_icon(button)->isVisible());
    EXPECT_FALSE(TestPeer::_label(button)->isVisible());
}

TEST_F(ButtonBaseTest, TheOwnersNumberStaysHiddenUntilTheNumberKindShowsIt) {
    ButtonBase* button = makeButton();
    ASSERT_NE(button, nullptr);
    button->setButtonText("12");
    // Setting the text doesn't make the label visible; the kind decides that. Once the number kind
    // is on, a new text replaces the old one and the label stays visible.
    EXPECT_FALSE(TestPeer::_label(button)->isVisible());
    button->setButtonType(BUTTONBASE_NUMBER);
    EXPECT_TRUE(TestPeer::_label(button)->isVisible());
    EXPECT_EQ(TestPeer::_label(button)->getString(), "12");
    // The font really draws it.
    EXPECT_EQ(TestPeer::_label(button)->getGlyphs().size(), 2u);
    button->setButtonText("3");
    EXPECT_EQ(TestPeer::_label(button)->getString(), "3");
    EXPECT_TRUE(TestPeer::_label(button)->isVisible());
}

TEST_F(ButtonBaseTest, DisabledDimsFaceShadowAndIconButNotTheLabel) {
    ButtonBase* button = makeButton();
    ASSERT_NE(button, nullptr);
    button->setButtonType(BUTTONBASE_CLOSE);
    button->disable();
    // canTap answers right after the call, while the opacities are read after one frame has run.
    EXPECT_FALSE(button->canTap());
    runFrames(1);
    EXPECT_EQ(TestPeer::_face(button)->getOpacity(), 50);
    EXPECT_EQ(TestPeer::_shadow(button)->getOpacity(), 50);
    EXPECT_EQ(TestPeer::_icon(button)->getOpacity(), 50);
    // The label stays at 255 while the other three parts drop to 50.
    EXPECT_EQ(TestPeer::_label(button)->getOpacity(), 255);

    button->enable();
    EXPECT_TRUE(button->canTap());
    runFrames(1);
    EXPECT_EQ(TestPeer::_face(button)->getOpacity(), 255);
    EXPECT_EQ(TestPeer::_shadow(button)->getOpacity(), 255);
    EXPECT_EQ(TestPeer::_icon(button)->getOpacity(), 255);
}

TEST_F(ButtonBaseTest, ATapSinksTheFaceOntoItsShadowAndBackWithOneClick) {
    ButtonBase* button = makeButton();
    ASSERT_NE(button, nullptr);
    button->setButtonType(BUTTONBASE_NUMBER);
    button->tap();
    EXPECT_EQ(played("buttonclick.mp3"), 1);
    // One frame and then five more make 6/60 = 0.1 s, the lowest point of the press. The face has
    // gone from 0 to -5, level with the shadow, which doesn't move.
    runFrames(1);
    EXPECT_FALSE(button->canTap());
    runFrames(5); // 0.1 s: at the bottom
    EXPECT_NEAR(TestPeer::_face(button)->getPositionY(), -5.0f, 0.01f);
    EXPECT_NEAR(TestPeer::_label(button)->getPositionY(), -5.0f, 0.01f);
    // The number kind hides the icon, yet the icon moves along with face and label, so it is in
    // place if a later kind shows it.
    EXPECT_NEAR(TestPeer::_icon(button)->getPositionY(), -5.0f, 0.01f);
    EXPECT_EQ(TestPeer::_shadow(button)->getPosition(), eng::Point(0, -5));
    EXPECT_FALSE(button->canTap());
    // Seven more frames make 13/60, about 0.217 s. That is just past the 0.2 s of the whole press,
    // so the button can be tapped again and each part is back at 0.
    runFrames(7);
    EXPECT_TRUE(button->canTap());
    EXPECT_EQ(TestPeer::_face(button)->getPosition(), eng::Point(0, 0));
    EXPECT_EQ(TestPeer::_label(button)->getPosition(), eng::Point(0, 0));
    EXPECT_EQ(TestPeer::_icon(button)->getPosition(), eng::Point(0, 0));
    EXPECT_EQ(TestPeer::_shadow(button)->getPosition(), eng::Point(0, -5));
}

TEST_F(ButtonBaseTest, TappingAgainMidPressOrWhileDisabledStillAnimatesAndEndsAtRest) {
    ButtonBase* button = makeButton();
    ASSERT_NE(button, nullptr);
    button->setButtonType(BUTTONBASE_CLOSE);
    button->disable();
    button->tap();
    // Four frames are about 0.067 s, so the second tap comes while the face is still on its way
    // down. If the new press took that point as its rest position, the face would end too low.
    runFrames(4);
    EXPECT_LT(TestPeer::_face(button)->getPositionY(), -1.0f);
    button->tap();
    // Both taps click, though the button is disabled and the second comes in mid-press. tap
    // doesn't check canTap, so that is left to the caller.
    EXPECT_EQ(played("buttonclick.mp3"), 2);
    // 30 frames are 0.5 s, enough for the second press to finish.
    runFrames(30);
    EXPECT_EQ(TestPeer::_face(button)->getPosition(), eng::Point(0, 0));
    EXPECT_EQ(TestPeer::_icon(button)->getPosition(), eng::Point(0, 0));
    EXPECT_EQ(TestPeer::_label(button)->getPosition(), eng::Point(0, 0));
    button->enable();
    EXPECT_TRUE(button->canTap());
}

TEST_F(ButtonBaseTest, ItsPositionIsTheFacesCentreAndItScalesAboutIt) {
    ButtonBase* button = makeButton();
    ASSERT_NE(button, nullptr);
    button->setButtonType(BUTTONBASE_OK);
    button->setPosition(100, 200);
    button->setScale(2.0f);
    button->setRotation(30);
    const eng::Point centre = tabletest::worldAnchor(TestPeer::_face(button));
    EXPECT_NEAR(centre.x, 100, 0.01f);
    EXPECT_NEAR(centre.y, 200, 0.01f);
    // Owners' hit test: the touch in the face's parent against the face's box.
    const eng::Point inside = button->convertToNodeSpace({100 + 2 * 100 * 0.866f, 200 - 2 * 100 * 0.5f});
    EXPECT_TRUE(TestPeer::_face(button)->getBoundingBox().containsPoint(inside));
    // A touch 40 units above the centre converts to about (-10, 17.3). The face's half height is
    // 15, so this one misses.
    EXPECT_FALSE(TestPeer::_face(button)->getBoundingBox().containsPoint(button->convertToNodeSpace({100, 240})));
}

} // namespace
