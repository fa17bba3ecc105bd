/*
 * Checks the consent box's starting state, its layout and its timed opening and closing. SetUp
 * puts the box from getInstance on the base fixture's running scene, and the tests drive it with
 * show, hide and stepped frames, so a test can stop in the middle of an animation. State is read
 * through the box's public getters and, for its labels, buttons and content layer, through
 * TestPeer.
 */
#include <gtest/gtest.h>

#include "grownups/CookieEUBox.h"
#include "grownups/GrownupsFixture.h"
#include "support/TestPeer.h"
#include "ui/VQColorManager.h"

using grownupstest::worldBox;

namespace {

class CookieEUBoxTest : public grownupstest::GrownupsTest {
protected:
    void SetUp() override {
        GrownupsTest::SetUp();
        _box = onStage(CookieEUBox::getInstance());
        ASSERT_NE(_box, nullptr);
    }
    CookieEUBox* _box = nullptr;
};

TEST_F(CookieEUBoxTest, BuildsInvisibleWithTheNoticeAndItsTwoButtons) {
    EXPECT_FALSE(_box->isOpened());
    EXPECT_EQ(_box->getOpacity(), 0);
    EXPECT_FALSE(TestPeer::_contentLayer(_box)->isVisible());
    EXPECT_EQ(_box->getColor(), VQColorManager::getColor3B(COLOR_INK));
    EXPECT_EQ(CookieEUBox::getInstance(), _box);

    EXPECT_EQ(TestPeer::_titleLabel(_box)->getString(), "Information for users residing\n in the European Union");
    EXPECT_EQ(TestPeer::_textLabel(_box)->getString(),
              "We use device identifiers to personalise content\n and ads, to provide social media features and "
              "to\n analyse our traffic. We also share such identifiers\n and other information from your device "
              "with our\n social media, advertising and analytics partners.");
    // Ties the two scales to each other rather than to fixed numbers, so both may shrink to fit as
    // long as the title stays 1.2 times the text.
    EXPECT_FLOAT_EQ(TestPeer::_titleLabel(_box)->getScale(), 1.2f * TestPeer::_textLabel(_box)->getScale());
    EXPECT_EQ(TestPeer::_okButton(_box)->getButtonType(), BUTTONBASE_OK);
    EXPECT_EQ(TestPeer::_seeMoreButton(_box)->getButtonType(), BUTTONBASE_SEE_MORE);
    EXPECT_GT(TestPeer::_seeMoreButton(_box)->getPositionY(), TestPeer::_okButton(_box)->getPositionY());

    // _box is not used after this: the scene was its parent, so it may be gone. getInstance must
    // still hand out a complete box, whichever object that is.
    _scene->removeChild(_box);
    runFrames(1);
    CookieEUBox* next = CookieEUBox::getInstance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(TestPeer::_contentLayer(next), nullptr);
    onStage(next);
}

TEST_F(CookieEUBoxTest, TheTextFitsTheScreenAboveTheButtonsWithoutOverlapping) {
    // The limits run from 0 to the box's own size while worldBox gives scene coordinates, so the
    // box has to sit at the scene's origin.
    const float w = _box->getContentSize().width, h = _box->getContentSize().height;
    const eng::Rect title = worldBox(TestPeer::_titleLabel(_box)), body = worldBox(TestPeer::_textLabel(_box));
    const eng::Rect seeMore = worldBox(TestPeer::_face(TestPeer::_seeMoreButton(_box))),
                    ok = worldBox(TestPeer::_face(TestPeer::_okButton(_box)));
    for (const eng::Rect& r : {title, body, seeMore, ok}) {
        EXPECT_GE(r.getMinX(), 0);
        EXPECT_LE(r.getMaxX(), w);
        EXPECT_GE(r.getMinY(), 0);
        EXPECT_LE(r.getMaxY(), h);
    }
    EXPECT_EQ(TestPeer::_titleLabel(_box)->getLineCount(), 2u);
    EXPECT_EQ(TestPeer::_textLabel(_box)->getLineCount(), 5u);
    // y grows upwards. Comparing each box with the next one down settles all six pairs with three
    // checks.
    EXPECT_GT(title.getMinY(), body.getMaxY());
    EXPECT_GT(body.getMinY(), seeMore.getMaxY());
    EXPECT_GT(seeMore.getMinY(), ok.getMaxY());
}

TEST_F(CookieEUBoxTest, ShowOpensOnlyAfterItsAnimationAndHideClosesOnlyAfterItsOwn) {
    _box->show();
    runSeconds(0.1f);
    // Appearing: drawn, but the screen under it still gets the touches.
    EXPECT_TRUE(TestPeer::_contentLayer(_box)->isVisible());
    EXPECT_FALSE(_box->isOpened());
    // 6 frames plus these 9 make 15, a quarter of a second after show.
    runSeconds(0.15f);
    EXPECT_TRUE(_box->isOpened());
    EXPECT_EQ(_box->getOpacity(), 235);
    EXPECT_FLOAT_EQ(TestPeer::_contentLayer(_box)->getScale(), 1.0f);

    _box->hide();
    runSeconds(0.1f);
    EXPECT_TRUE(_box->isOpened());
    runSeconds(0.15f);
    EXPECT_FALSE(_box->isOpened());
    EXPECT_FALSE(TestPeer::_contentLayer(_box)->isVisible());
    // The backdrop may fade longer than the content: opacity is checked 27 frames after hide, not
    // 15.
    runSeconds(0.2f);
    EXPECT_EQ(_box->getOpacity(), 0);

    // And it can come back.
    _box->show();
    runSeconds(0.25f);
    EXPECT_TRUE(_box->isOpened());
    EXPECT_FLOAT_EQ(TestPeer::_contentLayer(_box)->getScale(), 1.0f);
}

TEST_F(CookieEUBoxTest, HideDuringTheAppearanceNeverLeavesItOpen) {
    _box->show();
    runSeconds(0.1f);
    _box->hide();
    // Runs well past the moment the interrupted appearance would have ended, so a late "opened"
    // from it would be caught.
    runSeconds(0.5f);
    EXPECT_FALSE(_box->isOpened());
    EXPECT_FALSE(TestPeer::_contentLayer(_box)->isVisible());
    EXPECT_EQ(_box->getOpacity(), 0);
}

} // namespace
