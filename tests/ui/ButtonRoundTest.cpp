/*
 * Checks the round button, which is one picture centred on the button's position. createWithType
 * picks the picture by kind and returns nullptr for a kind it doesn't know. A tap moves the
 * picture inside the button, never the button itself, so an owner's placement survives it. As with
 * the other button, clicks are counted from the trace and time passes only through runFrames.
 */
#include <gtest/gtest.h>

#include "support/TestPeer.h"
#include "ui/ArtFixture.h"
#include "ui/ButtonRound.h"

namespace {

using uitest::ArtTest;

class ButtonRoundTest : public ArtTest {};

TEST_F(ButtonRoundTest, EachKindIsItsPictureCentredOnTheButtonsPosition) {
    const struct {
        BUTTON_ROUND_TYPE type;
        const char* frame;
    } kinds[] = {{BUTTON_ROUND_PLAY, "logo_play.png"},
                 {BUTTON_ROUND_HOME, "win_home.png"},
                 {BUTTON_ROUND_RESTART, "win_restart.png"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.frame);
        ButtonRound* button = ButtonRound::createWithType(k.type);
        ASSERT_NE(button, nullptr);
        onStage(button);
        EXPECT_EQ(button->getRoundType(), k.type);
        EXPECT_EQ(TestPeer::_picture(button)->getDescriptionFrame(), k.frame);
        // A width above 10 shows that the picture has a real size from the sheet and isn't an
        // empty sprite.
        EXPECT_GT(TestPeer::_picture(button)->getContentSize().width, 10.0f);
        EXPECT_EQ(button->getContentSize(), TestPeer::_picture(button)->getContentSize());
        EXPECT_FALSE(button->isIgnoreAnchorPointForPosition());

        button->setPosition(160, 100);
        button->setScale(1.5f);
        const eng::Point centre = tabletest::worldAnchor(TestPeer::_picture(button));
        EXPECT_NEAR(centre.x, 160, 0.01f);
        EXPECT_NEAR(centre.y, 100, 0.01f);
        // Owners' hit test: a touch in the button's space against the picture's box.
        const float half = TestPeer::_picture(button)->getContentSize().width / 2;
        // At scale 1.5 a touch `half` units to the right converts to about 0.67 of the half width,
        // inside the picture. Twice as far gives about 1.33, outside it.
        EXPECT_TRUE(
            TestPeer::_picture(button)->getBoundingBox().containsPoint(button->convertToNodeSpace({160 + half, 100})));
        EXPECT_FALSE(TestPeer::_picture(button)->getBoundingBox().containsPoint(
            button->convertToNodeSpace({160 + 2 * half, 100})));
    }
}

TEST_F(ButtonRoundTest, AKindOutsideTheTableGivesNoButton) {
    EXPECT_EQ(ButtonRound::createWithType(static_cast<BUTTON_ROUND_TYPE>(3)), nullptr);
    EXPECT_EQ(ButtonRound::createWithType(static_cast<BUTTON_ROUND_TYPE>(-1)), nullptr);
}

TEST_F(ButtonRoundTest, ATapDipsOnlyThePictureForTwoTenthsOfASecondWithOneClick) {
    ButtonRound* button = ButtonRound::createWithType(BUTTON_ROUND_HOME);
    ASSERT_NE(button, nullptr);
    onStage(button);
    button->setPosition(50, 60);
    EXPECT_TRUE(button->canTap());
    button->tap();
    EXPECT_EQ(played("buttonclick.mp3"), 1);
    // Six frames are 0.1 s, the bottom of the dip. Seven more pass its end at 0.2 s.
    runFrames(6);
    EXPECT_FALSE(button->canTap());
    EXPECT_NEAR(TestPeer::_picture(button)->getPositionY(), -5.0f, 0.01f);
    EXPECT_EQ(button->getPosition(), eng::Point(50, 60));
    runFrames(7);
    EXPECT_TRUE(button->canTap());
    EXPECT_EQ(TestPeer::_picture(button)->getPosition(), eng::Point(0, 0));
    EXPECT_EQ(button->getPosition(), eng::Point(50, 60));

    // Disabling blocks canTap at once, without a frame in between.
    button->disable();
    EXPECT_FALSE(button->canTap());
}

} // namespace
