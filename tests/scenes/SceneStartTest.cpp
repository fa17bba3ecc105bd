/*
 * Drives the start screen through simulated frames and taps and checks its layout, its animations,
 * the falling food and its buttons. Most tests open the screen through openScreen, which fixes the
 * consent flag first, and then read private members through TestPeer and count sounds, opened
 * links and log lines. A press clicks at once but acts between 0.15 and 0.25 s later, so many
 * tests look once before and once after that moment. Three layers compete for touches: an opened
 * consent box comes before the parent gate, and the gate before the screen's own buttons. Time
 * steps are chosen around these delays, so changing a delay in the screen means revisiting them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "app/AppLinks.h"
#include "app/GameApplication.h"
#include "bugs/Ladybug.h"
#include "engine/base/Random.h"
#include "engine/core/SpriteFrameCache.h"
#include "engine/platform/SettingsStore.h"
#include "game/SceneGame.h"
#include "grownups/CookieEUBox.h"
#include "grownups/GrownUpsButton.h"
#include "grownups/VQNewAppInfo.h"
#include "grownups/VQParentGate.h"
#include "scenery/Background.h"
#include "scenes/SceneStart.h"
#include "scenes/ScenesFixture.h"
#include "sound/VQSoundManager.h"
#include "support/TestPeer.h"
#include "table/Food.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonRound.h"
#include "ui/VQColorManager.h"

namespace {

using scenestest::worldAnchor;
using scenestest::worldCentre;

// Fixture for the start screen tests: it loads the sheets, turns music and sound on and empties
// the log, so that the counters below start from zero in each test.
class SceneStartTest : public scenestest::ScenesTest {
protected:
    void SetUp() override {
        ScenesTest::SetUp();
        // The splash has loaded the sheets before any start screen.
        auto* frames = eng::SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
        ASSERT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));
        // Sound is switched on explicitly because the click counts and the theme check read what
        // the sound manager logs.
        VQSoundManager::getInstance()->setMusicOff(false);
        VQSoundManager::getInstance()->setSoundOff(false);
        // Comes last, so that lines written during the set-up are not counted as the screen's own.
        _log->clear();
    }
    // A running start screen; with consent given earlier the box stays away.
    SceneStart* openScreen(bool consentGiven) {
        // Has to be set before createScene: the screen built next decides by it whether the box
        // comes up.
        TestPeer::euCookie() = consentGiven;
        SceneStart* screen = start<SceneStart>(SceneStart::createScene());
        // A fatal ASSERT cannot be used in a function that returns a value, so callers check the
        // pointer again before using it.
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    int clicks() const { return played("buttonclick.mp3"); }
    // Counts game starts by the music volume of 0.1 in the log; the start screen itself sets 0.5,
    // so its own line does not count.
    int gamesStarted() const { return logged("trace: volume music 0.1"); }
};

// Maps 1 to snow, 2 to sand and anything else to grass. Alpha is dropped because a layer's
// getColor() has no such channel.
eng::Rgb groundColour(int weather) {
    const eng::Rgba c = VQColorManager::getColor4B(weather == 1 ? COLOR_SNOW : weather == 2 ? COLOR_SAND : COLOR_GRASS);
    return {c.r, c.g, c.b};
}

TEST_F(SceneStartTest, TheFirstDrawIsTheWeatherAndTheBackdropShowsIt) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        eng::seedRandom(seed);
        // Draws the weather the screen is expected to draw; the second seeding rewinds the
        // generator so that create() gets the same first value. A new draw ahead of the weather's
        // would break this prediction.
        const int weather = eng::random<int>(0, 2);
        eng::seedRandom(seed);
        // Clears the weather of the previous round, which could otherwise pass for a fresh draw of
        // the same value.
        Background::setWeather(-1);
        SceneStart* screen = SceneStart::create();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Background::getWeather(), weather) << seed;
        EXPECT_EQ(screen->getColor(), groundColour(weather)) << seed;
        seen.insert(Background::getWeather());
        // One start screen at a time: the next one builds its own gate and consent box.
        eng::AutoreleasePool::current().drain();
    }
    // Guards against a seed range in which one ground never comes up and so is not compared.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST_F(SceneStartTest, BuildsTheSignBasketButtonsAndBoxesInPlace) {
    SceneStart* screen = openScreen(false);
    ASSERT_NE(screen, nullptr);
    const float w = TestPeer::_visibleSize(screen).width, h = TestPeer::_visibleSize(screen).height;
    // Fatal on purpose: the checks below dereference these pointers without testing them again.
    ASSERT_TRUE(TestPeer::_logoLayer(screen) && TestPeer::_logoSign(screen) && TestPeer::_logoBasket(screen) &&
                TestPeer::_logoHandle0(screen) && TestPeer::_logoHandle1(screen) && TestPeer::_playButton(screen) &&
                TestPeer::_ladybugLeft(screen) && TestPeer::_ladybugRight(screen) && TestPeer::_newAppInfo(screen) &&
                TestPeer::_parentGate(screen) && TestPeer::_cookieBox(screen));

    EXPECT_EQ(TestPeer::_logoLayer(screen)->getParent(), screen);
    EXPECT_EQ(TestPeer::_logoLayer(screen)->getLocalZOrder(), 200);
    EXPECT_FALSE(TestPeer::_logoLayer(screen)->isIgnoreAnchorPointForPosition());
    // With the anchor at the origin and the sign at (0, 0), the whole layer turns around the
    // sign's position, carrying the ladybugs along.
    EXPECT_EQ(TestPeer::_logoLayer(screen)->getAnchorPoint(), (eng::Point{0, 0}));
    EXPECT_EQ(TestPeer::_logoLayer(screen)->getPosition(), (eng::Point{w * 0.5f, h - 70}));
    EXPECT_EQ(TestPeer::_logoSign(screen)->getParent(), TestPeer::_logoLayer(screen));
    EXPECT_EQ(TestPeer::_logoSign(screen)->getPosition(), (eng::Point{0, 0}));
    EXPECT_EQ(TestPeer::_logoSign(screen)->getLocalZOrder(), 10);
    const eng::Size sign = TestPeer::_logoSign(screen)->getContentSize();
    // Each ladybug sits 37 in from a side edge of the sign and 5 below its top, measured from the
    // sign's position. For a sign 200 wide the x values are -63 and 63.
    const struct {
        Ladybug* bug;
        float x;
    } perches[] = {{TestPeer::_ladybugLeft(screen), -sign.width * 0.5f + 37},
                   {TestPeer::_ladybugRight(screen), sign.width * 0.5f - 37}};
    for (const auto& perch : perches) {
        EXPECT_EQ(perch.bug->getParent(), TestPeer::_logoLayer(screen));
        EXPECT_EQ(perch.bug->getLocalZOrder(), 15);
        EXPECT_EQ(perch.bug->getPosition(), (eng::Point{perch.x, sign.height * 0.5f - 5}));
    }
    // Both look down towards the point under the sign's middle: mirror images of each other.
    EXPECT_GT(TestPeer::_ladybugLeft(screen)->getRotation(), 90.0f);
    // Equal angles of opposite sign make the mirror image: if the left one is turned by 120, the
    // right one must be at -120.
    EXPECT_NEAR(TestPeer::_ladybugLeft(screen)->getRotation(), -TestPeer::_ladybugRight(screen)->getRotation(), 0.01f);

    // The basket's position, from which the handles and the play button are measured; moving the
    // basket has to move them along.
    const eng::Point b{w * 0.5f, h * 0.5f - 50};
    EXPECT_EQ(TestPeer::_logoBasket(screen)->getPosition(), b);
    EXPECT_EQ(TestPeer::_logoBasket(screen)->getLocalZOrder(), 50);
    EXPECT_EQ(TestPeer::_logoHandle0(screen)->getPosition(), (eng::Point{b.x + 2, b.y + 45}));
    EXPECT_EQ(TestPeer::_logoHandle1(screen)->getPosition(), (eng::Point{b.x - 2, b.y + 45}));
    // Anchored at the middle of their lower edge, the handles turn about their feet and fold
    // outwards to either side by 45 degrees.
    EXPECT_EQ(TestPeer::_logoHandle0(screen)->getAnchorPoint(), (eng::Point{0.5f, 0}));
    EXPECT_EQ(TestPeer::_logoHandle1(screen)->getAnchorPoint(), (eng::Point{0.5f, 0}));
    EXPECT_EQ(TestPeer::_logoHandle0(screen)->getRotation(), -45);
    EXPECT_EQ(TestPeer::_logoHandle1(screen)->getRotation(), 45);
    // Neighbouring orders keep the stack fixed: basket 50, handles 51 and 52, play button 60. The
    // food at 10 lies below them and so drops behind the basket.
    EXPECT_EQ(TestPeer::_logoHandle0(screen)->getLocalZOrder(), 51);
    EXPECT_EQ(TestPeer::_logoHandle1(screen)->getLocalZOrder(), 52);
    EXPECT_EQ(TestPeer::_playButton(screen)->getPosition(), (eng::Point{b.x, b.y - 10}));
    EXPECT_EQ(TestPeer::_playButton(screen)->getLocalZOrder(), 60);
    // The box must lie above the gate, since both can be open at once; the last test in this suite
    // depends on it.
    EXPECT_EQ(TestPeer::_parentGate(screen)->getLocalZOrder(), 2000);
    EXPECT_EQ(TestPeer::_cookieBox(screen)->getLocalZOrder(), 3000);
    EXPECT_EQ(TestPeer::_parentGate(screen)->getParent(), screen);
    EXPECT_EQ(TestPeer::_cookieBox(screen)->getParent(), screen);
    EXPECT_FALSE(TestPeer::_parentGate(screen)->isOpened());

    // Thirty whole pieces wait above the top edge.
    ASSERT_EQ(TestPeer::_waitingFood(screen).size(), 30u);
    EXPECT_TRUE(TestPeer::_fallingFood(screen).empty());
    for (Food* piece : TestPeer::_waitingFood(screen)) {
        EXPECT_EQ(piece->getParent(), screen);
        EXPECT_EQ(piece->getLocalZOrder(), 10);
        EXPECT_EQ(piece->getAnchorPoint(), (eng::Point{0, 0}));
        // Checked before any frame has run, as the first frame already sends a piece down.
        EXPECT_EQ(piece->getPositionY(), h + 100);
        EXPECT_GE(piece->getPositionX(), 50);
        EXPECT_LE(piece->getPositionX(), w - 50);
        EXPECT_EQ(piece->getPositionX(), static_cast<int>(piece->getPositionX())) << "a whole x";
    }

    // The more-apps button slides in after 0.5 s and rests 10 from the right and bottom edges.
    VQNewAppInfo* more = TestPeer::_newAppInfo(screen);
    EXPECT_EQ(more->getLocalZOrder(), 200);
    const eng::Size c = more->getContentSize();
    // Position is measured at the button's middle. For a width of 320 and a button 60 wide, x
    // rests at 320 - 10 - 30 = 280 and starts at 480, beyond the right edge.
    const eng::Point rest{w - 10 - c.width * 0.5f, c.height * 0.5f + 10};
    EXPECT_EQ(more->getPosition(), (eng::Point{rest.x + 200, rest.y}));
    // Still inside the delay, so the button must not have moved. The next 0.3 s take the clock to
    // 0.75 s, which leaves the slide 0.25 s to finish.
    runSeconds(0.45f);
    EXPECT_EQ(more->getPosition(), (eng::Point{rest.x + 200, rest.y}));
    runSeconds(0.3f);
    EXPECT_EQ(more->getPosition(), rest);
    // Rebuilds the rectangle of the drawn picture from its world position, so an offset between
    // the button and its picture would show up even when the button's own position is right.
    const eng::Rect picture{worldAnchor(TestPeer::_picture(more)) - eng::Point{c.width * 0.5f, c.height * 0.5f}, c};
    EXPECT_NEAR(picture.getMaxX(), w - 10, 0.01f);
    EXPECT_NEAR(picture.getMinY(), 10, 0.01f);

    // The theme loops at half volume.
    const auto& lines = _log->lines();
    const auto volume = std::find(lines.begin(), lines.end(), "trace: volume music 0.5");
    const auto music = std::find(lines.begin(), lines.end(), "trace: music theme.mp3");
    ASSERT_NE(music, lines.end());
    // Also fails when the volume line is missing: find then returns the end, which is not before
    // the theme's line.
    EXPECT_LT(volume, music) << "the volume is set before the theme starts";
}

TEST_F(SceneStartTest, ThePlayButtonPulsesAndTheSignSwaysAndBobsWithinItsRange) {
    SceneStart* screen = openScreen(true);
    ASSERT_NE(screen, nullptr);
    const float w = TestPeer::_visibleSize(screen).width, h = TestPeer::_visibleSize(screen).height;
    // Start values lie outside anything the screen can show, so the first frame replaces each of
    // them.
    float minScale = 9, maxScale = 0, minY = 1e9f, maxY = -1e9f, minTurn = 99, maxTurn = -99;
    // Ten seconds of frames, enough for the pulse to be caught close to both of its ends.
    for (int frame = 0; frame < 600; ++frame) {
        runFrames(1);
        minScale = std::min(minScale, TestPeer::_playButton(screen)->getScale());
        maxScale = std::max(maxScale, TestPeer::_playButton(screen)->getScale());
        const eng::Point at = TestPeer::_logoLayer(screen)->getPosition();
        EXPECT_EQ(at.x, w * 0.5f);
        minY = std::min(minY, at.y);
        maxY = std::max(maxY, at.y);
        minTurn = std::min(minTurn, TestPeer::_logoLayer(screen)->getRotation());
        maxTurn = std::max(maxTurn, TestPeer::_logoLayer(screen)->getRotation());
    }
    EXPECT_NEAR(maxScale, 1.2f, 0.01f);
    EXPECT_NEAR(minScale, 0.9f, 0.01f);
    // The height and the turn are only held to limits and a least span, unlike the pulse, whose
    // two ends are checked. The limits enclose the resting height h - 70.
    EXPECT_GE(minY, h - 105);
    EXPECT_LE(maxY, h - 65);
    EXPECT_GT(maxY - minY, 5) << "it keeps bobbing";
    EXPECT_GE(minTurn, -15);
    EXPECT_LE(maxTurn, 15);
    EXPECT_GT(maxTurn - minTurn, 3) << "it keeps swaying";
}

TEST_F(SceneStartTest, AtMostFivePiecesFallAndArrivedOnesGoBackAboveTheTop) {
    SceneStart* screen = openScreen(true);
    ASSERT_NE(screen, nullptr);
    const float w = TestPeer::_visibleSize(screen).width, h = TestPeer::_visibleSize(screen).height;
    // A piece counts as arrived below this height, 2 above the basket's position, so a piece still
    // in the falling list may not be found lower.
    const float arrival = TestPeer::_logoBasket(screen)->getPositionY() + 2;
    // One piece starts per frame until five fall; none arrives in its first second.
    for (size_t frame = 1; frame <= 5; ++frame) {
        runFrames(1);
        EXPECT_EQ(TestPeer::_fallingFood(screen).size(), frame);
    }
    // 5 + 48 = 53 frames have run by now, less than a second since the first piece started.
    runSeconds(0.8f);
    EXPECT_EQ(TestPeer::_fallingFood(screen).size(), 5u);

    int returned = 0;
    // A copy of the falling list as it stood before the coming frame. Comparing it with the
    // waiting list afterwards shows which pieces came back in that frame.
    std::set<Food*> falling(TestPeer::_fallingFood(screen).begin(), TestPeer::_fallingFood(screen).end());
    for (int frame = 0; frame < 1200; ++frame) {
        runFrames(1);
        ASSERT_LE(TestPeer::_fallingFood(screen).size(), 5u);
        // Joins both lists anew after each frame; a piece lost while moving between them would
        // leave fewer than 30.
        std::set<Food*> all(TestPeer::_waitingFood(screen).begin(), TestPeer::_waitingFood(screen).end());
        all.insert(TestPeer::_fallingFood(screen).begin(), TestPeer::_fallingFood(screen).end());
        ASSERT_EQ(all.size(), 30u) << "every piece is in exactly one list";
        for (Food* piece : TestPeer::_fallingFood(screen)) EXPECT_GE(piece->getPositionY(), arrival);
        for (Food* piece : falling) {
            if (std::find(TestPeer::_waitingFood(screen).begin(), TestPeer::_waitingFood(screen).end(), piece) ==
                TestPeer::_waitingFood(screen).end()) {
                continue;
            }
            ++returned;
            EXPECT_EQ(piece->getPositionY(), h + 100);
            EXPECT_GE(piece->getPositionX(), 50);
            EXPECT_LE(piece->getPositionX(), w - 50);
            // A fall action left running would pull the waiting piece down again from above the
            // top edge.
            EXPECT_EQ(piece->getNumberOfRunningActions(), 0u) << "stopped on arrival";
        }
        falling = std::set<Food*>(TestPeer::_fallingFood(screen).begin(), TestPeer::_fallingFood(screen).end());
    }
    // There are 30 pieces, so more than 30 returns in these 20 s mean that at least one has come
    // back twice and is truly being reused.
    EXPECT_GT(returned, 30) << "pieces keep arriving and going back";
}

TEST_F(SceneStartTest, PiecesArrivingInTheSameFrameAllGoBack) {
    SceneStart* screen = openScreen(true);
    ASSERT_NE(screen, nullptr);
    runFrames(5);
    ASSERT_EQ(TestPeer::_fallingFood(screen).size(), 5u);
    // Three neighbours arrive at once, the two others are still on their way.
    const float y = TestPeer::_logoBasket(screen)->getPositionY();
    // A copy, because the frame below changes the list itself. The three are adjacent on purpose:
    // a loop that removes entries while walking could skip the one after a removal.
    std::vector<Food*> arriving(TestPeer::_fallingFood(screen).begin(), TestPeer::_fallingFood(screen).begin() + 3);
    for (Food* piece : arriving) {
        // Without this the fall action would set the height again in the next frame and the piece
        // would not count as arrived.
        piece->stopAllActions();
        piece->setPositionY(y);
    }
    runFrames(1);
    for (Food* piece : arriving) {
        EXPECT_EQ(std::count(TestPeer::_waitingFood(screen).begin(), TestPeer::_waitingFood(screen).end(), piece), 1);
        EXPECT_EQ(piece->getPositionY(), TestPeer::_visibleSize(screen).height + 100);
    }
    // Exactly two are left, so no new piece starts in the frame in which others arrive; the refill
    // begins with the next one.
    EXPECT_EQ(TestPeer::_fallingFood(screen).size(), 2u);
    runFrames(1);
    EXPECT_EQ(TestPeer::_fallingFood(screen).size(), 3u) << "one new piece per frame";
}

TEST_F(SceneStartTest, WhileTheBoxIsOpenPlayAndMoreAppsDoNothing) {
    SceneStart* screen = openScreen(false);
    ASSERT_NE(screen, nullptr);
    runSeconds(0.75f); // the box is open and the more-apps button has slid in
    ASSERT_TRUE(TestPeer::_cookieBox(screen)->isOpened());
    tap(worldCentre(TestPeer::_picture(TestPeer::_playButton(screen))));
    tap(worldCentre(TestPeer::_picture(TestPeer::_newAppInfo(screen))));
    runSeconds(0.5f);
    EXPECT_EQ(running<SceneStart>(), screen);
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(TestPeer::_parentGate(screen)->isOpened());
    // A press stops the pulse, so an action still running shows that the tap did not get through
    // to the button.
    EXPECT_EQ(TestPeer::_playButton(screen)->getNumberOfRunningActions(), 1u) << "still pulsing";
    EXPECT_TRUE(opened().empty());
}

TEST_F(SceneStartTest, ThePlayButtonStillWorksWhileTheBoxIsAppearing) {
    SceneStart* screen = openScreen(false);
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(TestPeer::_cookieBox(screen)->isOpened());
    // Tapped before any frame has run. The box takes touches only once it is opened, so the press
    // still counts and the game starts although consent is open.
    tap(worldCentre(TestPeer::_picture(TestPeer::_playButton(screen))));
    runSeconds(0.25f);
    EXPECT_NE(running<SceneGame>(), nullptr);
}

TEST_F(SceneStartTest, OkClosesTheBoxAndRecordsTheConsentForGood) {
    SceneStart* screen = openScreen(false);
    ASSERT_NE(screen, nullptr);
    runSeconds(0.25f);
    ASSERT_TRUE(TestPeer::_cookieBox(screen)->isOpened());
    tap(worldCentre(TestPeer::_face(TestPeer::_okButton(TestPeer::_cookieBox(screen)))));
    EXPECT_EQ(clicks(), 1);
    runSeconds(0.15f);
    EXPECT_FALSE(TestPeer::euCookie()) << "only once the press is over";
    runSeconds(0.1f);
    EXPECT_TRUE(TestPeer::euCookie());
    // Reads the settings file through a store of its own, which proves that the consent was
    // written out and is not just held in memory.
    EXPECT_TRUE(eng::SettingsStore(_settingsFile).getBoolForKey("Skerrow_EUCOOKIE", false));
    EXPECT_TRUE(opened().empty());
    runSeconds(0.25f);
    EXPECT_FALSE(TestPeer::_cookieBox(screen)->isOpened());
    EXPECT_FALSE(scenestest::isShown(TestPeer::_contentLayer(TestPeer::_cookieBox(screen))));

    // The screen's own buttons answer now.
    tap(worldCentre(TestPeer::_picture(TestPeer::_playButton(screen))));
    runSeconds(0.25f);
    ASSERT_NE(running<SceneGame>(), nullptr);
    // The next start screen does not show the box again.
    eng::Director::getInstance()->replaceScene(SceneStart::createScene());
    // A box that was going to appear would be open after 0.25 s, so twice that time is enough to
    // show that it stays away.
    runSeconds(0.5f);
    SceneStart* next = running<SceneStart>();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(TestPeer::_cookieBox(next)->isOpened());
}

TEST_F(SceneStartTest, SeeMoreOpensThePrivacyPageAndLeavesTheBoxOpen) {
    SceneStart* screen = openScreen(false);
    ASSERT_NE(screen, nullptr);
    runSeconds(0.25f);
    tap(worldCentre(TestPeer::_face(TestPeer::_seeMoreButton(TestPeer::_cookieBox(screen)))));
    EXPECT_EQ(clicks(), 1);
    runSeconds(0.15f);
    EXPECT_TRUE(opened().empty());
    runSeconds(0.1f);
    EXPECT_EQ(opened(), (std::vector<std::string>{links::kPrivacyPage}));
    runSeconds(0.5f);
    EXPECT_TRUE(TestPeer::_cookieBox(screen)->isOpened());
    // Reading the privacy page is not consent; only the OK button sets the flag.
    EXPECT_FALSE(TestPeer::euCookie());
    // A touch beside both buttons does nothing.
    tap({5, 5});
    // Longer than the delay of a press, so an action set off by the touch would have happened by
    // now.
    runSeconds(0.3f);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(opened().size(), 1u);
}

// The three ways to leave the gate, each run through the same test.
enum class GateAnswer { Right, Wrong, Close };

// Names the answer in the test output, where GoogleTest would otherwise show a bare value.
std::ostream& operator<<(std::ostream& out, GateAnswer a) {
    return out << (a == GateAnswer::Right ? "right" : a == GateAnswer::Wrong ? "wrong" : "close");
}

class SceneStartGateTest : public SceneStartTest, public ::testing::WithParamInterface<GateAnswer> {};

TEST_P(SceneStartGateTest, MoreAppsAsksTheGateAndOnlyTheRightAnswerOpensTheDeveloperPage) {
    SceneStart* screen = openScreen(true);
    ASSERT_NE(screen, nullptr);
    runSeconds(0.75f);
    tap(worldCentre(TestPeer::_picture(TestPeer::_newAppInfo(screen))));
    EXPECT_EQ(clicks(), 1);
    VQParentGate* gate = TestPeer::_parentGate(screen);
    ASSERT_TRUE(gate->isOpened());
    EXPECT_EQ(gate->getAllowKind(), PG_ALLOW_MORE_APPS);

    // While the gate is open the play button does nothing.
    tap(worldCentre(TestPeer::_picture(TestPeer::_playButton(screen))));
    runSeconds(0.3f);
    EXPECT_EQ(running<SceneStart>(), screen);
    EXPECT_EQ(clicks(), 1);

    // The right index counts from 1, the button list from 0. So right - 1 is the right button, and
    // right % 6 is the one after it, wrapping at the end: for 3 it is entry 3, the fourth button,
    // and for 6 it is entry 0.
    const short right = gate->getRightIndex();
    ButtonBase* pressed = GetParam() == GateAnswer::Right   ? TestPeer::_answerButtons(gate)[size_t(right - 1)]
                          : GetParam() == GateAnswer::Wrong ? TestPeer::_answerButtons(gate)[size_t(right % 6)]
                                                            : TestPeer::_closeButton(gate);
    tap(worldCentre(TestPeer::_face(pressed)));
    // One click comes from the more-apps button and one from the gate; the tap on the play button
    // in between added none.
    EXPECT_EQ(clicks(), 2);
    runSeconds(0.15f);
    EXPECT_TRUE(opened().empty()) << "only once the press is over";
    runSeconds(0.5f);
    if (GetParam() == GateAnswer::Right) {
        EXPECT_EQ(opened(), (std::vector<std::string>{links::kDeveloperPage}));
    } else {
        EXPECT_TRUE(opened().empty());
    }
    // The gate closes whatever was pressed; the answer decides only whether the page opens.
    EXPECT_FALSE(gate->isOpened());
    EXPECT_TRUE(_http->sentUrls().empty()) << "the start screen fetches no ad";
    EXPECT_EQ(running<SceneStart>(), screen);
}

INSTANTIATE_TEST_SUITE_P(Answers, SceneStartGateTest,
                         ::testing::Values(GateAnswer::Right, GateAnswer::Wrong, GateAnswer::Close));

TEST_F(SceneStartTest, PlayPressedTwiceWithinItsPressStartsOneGameAfterTheLastPress) {
    SceneStart* screen = openScreen(true);
    ASSERT_NE(screen, nullptr);
    runSeconds(0.5f);
    const eng::Point play = worldCentre(TestPeer::_picture(TestPeer::_playButton(screen)));
    tap(play);
    // Read directly after the tap, to compare with the scale 0.1 s later; a running pulse would
    // have changed it.
    const float pulse = TestPeer::_playButton(screen)->getScale();
    runSeconds(0.1f);
    EXPECT_EQ(TestPeer::_playButton(screen)->getScale(), pulse) << "the pulse stopped where it was";
    tap(play);
    EXPECT_EQ(clicks(), 2);
    // Now 0.25 s after the first press but only 0.15 s after the second. If the first wait had
    // gone on, the game would already be open.
    runSeconds(0.15f);
    EXPECT_EQ(running<SceneStart>(), screen) << "the second press started the wait again";
    EXPECT_EQ(gamesStarted(), 0);
    runSeconds(0.1f);
    EXPECT_NE(running<SceneGame>(), nullptr);
    // Leaves time for a second start to show up, in case both presses had kept a wait of their
    // own.
    runSeconds(0.5f);
    EXPECT_EQ(gamesStarted(), 1);
}

TEST_F(SceneStartTest, TouchesBesideTheButtonsDoNothing) {
    SceneStart* screen = openScreen(true);
    ASSERT_NE(screen, nullptr);
    runSeconds(0.75f);
    // Just outside the play button's picture at its largest, on the sign and at the bottom.
    const eng::Size play = TestPeer::_picture(TestPeer::_playButton(screen))->getContentSize() * 1.2f;
    const eng::Point centre = worldCentre(TestPeer::_picture(TestPeer::_playButton(screen)));
    tap({centre.x + play.width * 0.5f + 2, centre.y});
    tap({centre.x, centre.y - play.height * 0.5f - 2});
    tap(worldAnchor(TestPeer::_logoSign(screen)));
    tap({TestPeer::_visibleSize(screen).width * 0.5f, 5});
    runSeconds(0.5f);
    EXPECT_EQ(clicks(), 0);
    EXPECT_EQ(running<SceneStart>(), screen);
    EXPECT_FALSE(TestPeer::_parentGate(screen)->isOpened());
}

TEST_F(SceneStartTest, TheGateTakesOnePressPerQuestionAndAPressWhileClosingNeverReachesTheNext) {
    SceneStart* screen = openScreen(true);
    ASSERT_NE(screen, nullptr);
    runSeconds(0.75f);
    const eng::Point moreApps = worldCentre(TestPeer::_picture(TestPeer::_newAppInfo(screen)));
    tap(moreApps);
    VQParentGate* gate = TestPeer::_parentGate(screen);
    ASSERT_TRUE(gate->isOpened());
    runSeconds(0.3f);
    // Takes an answer's number counted from 1 and looks its button up at the time of the call, so
    // the position is the current one.
    const auto face = [gate](short number) {
        return worldCentre(TestPeer::_face(TestPeer::_answerButtons(gate)[size_t(number - 1)]));
    };
    const short right = gate->getRightIndex();
    // Here the result is a number again, not a list entry: 2 gives 3, and 6 wraps round to 1.
    tap(face(short(right % 6 + 1))); // wrong
    EXPECT_EQ(clicks(), 2);
    runSeconds(0.1f);
    tap(face(right)); // the right answer, too late for this question
    tap(worldCentre(TestPeer::_face(TestPeer::_closeButton(gate))));
    EXPECT_EQ(clicks(), 2) << "the gate ignores its buttons once an answer is taken";
    // 0.35 s after the answer the gate still counts as open, which is the window in which stray
    // presses have to be swallowed.
    runSeconds(0.25f);
    ASSERT_TRUE(gate->isOpened()) << "still closing";
    // Presses every answer, the right one included, so that a press kept for later would be bound
    // to hit the next question's answer.
    for (short number = 1; number <= VQParentGate::ANSWERS; ++number) tap(face(number));
    EXPECT_EQ(clicks(), 2);
    runSeconds(0.1f);
    ASSERT_FALSE(gate->isOpened());

    // The next question starts clean: nothing pressed before answers it or closes it.
    tap(moreApps);
    ASSERT_TRUE(gate->isOpened());
    // Longer than the 0.45 s in which the last question was answered and closed, so a leftover
    // press would have taken effect by now.
    runSeconds(0.5f);
    EXPECT_TRUE(gate->isOpened());
    EXPECT_TRUE(opened().empty());
    // The index is read again because it belongs to the new question. A single page in the list
    // afterwards shows that none of the earlier presses opened it too.
    tap(face(gate->getRightIndex()));
    runSeconds(0.3f);
    EXPECT_EQ(opened(), (std::vector<std::string>{links::kDeveloperPage}));
}

TEST_F(SceneStartTest, AGateOpenedWhileTheBoxAppearsWaitsBehindItAndNothingIsStuck) {
    SceneStart* screen = openScreen(false);
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(TestPeer::_cookieBox(screen)->isOpened()) << "still coming into view";
    // The box is not opened yet, so the grown-ups button still answers and the gate opens under a
    // box that is about to cover it.
    tap(worldCentre(TestPeer::_picture(TestPeer::_grownUpsButton(screen))));
    VQParentGate* gate = TestPeer::_parentGate(screen);
    ASSERT_TRUE(gate->isOpened());
    runSeconds(0.3f);
    ASSERT_TRUE(TestPeer::_cookieBox(screen)->isOpened());

    // The box is on top: it answers first, then the gate, then the screen.
    tap(worldCentre(TestPeer::_face(TestPeer::_okButton(TestPeer::_cookieBox(screen)))));
    // Covers the delay of the press as well as the closing of the box, after which touches reach
    // the gate.
    runSeconds(0.5f);
    EXPECT_TRUE(TestPeer::euCookie());
    EXPECT_FALSE(TestPeer::_cookieBox(screen)->isOpened());
    ASSERT_TRUE(gate->isOpened());
    tap(worldCentre(TestPeer::_face(TestPeer::_closeButton(gate))));
    runSeconds(0.5f);
    EXPECT_FALSE(gate->isOpened());
    // The final press shows that both layers have given the touches back and the screen's own
    // buttons work again.
    tap(worldCentre(TestPeer::_picture(TestPeer::_playButton(screen))));
    runSeconds(0.3f);
    EXPECT_NE(running<SceneGame>(), nullptr);
}

} // namespace
