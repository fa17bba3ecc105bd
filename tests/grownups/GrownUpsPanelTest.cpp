/*
 * Follows a grown-up from the gear on the start screen through the gate to the panel, and checks
 * what the panel's switches do. SetUp starts a real SceneStart, and input goes in as taps at
 * points on the screen rather than as calls to handlers, so whatever lies on top at a point
 * matters. Results are read from the widgets through TestPeer, from the sound manager, from the
 * log and from the settings file. The gate test runs once for each Answer; the others use
 * openPanel to get past the gate.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/GameApplication.h"
#include "engine/core/SpriteFrameCache.h"
#include "grownups/GrownUpsButton.h"
#include "grownups/GrownUpsPanel.h"
#include "grownups/VQNewAppInfo.h"
#include "grownups/VQParentGate.h"
#include "scenes/SceneStart.h"
#include "scenes/ScenesFixture.h"
#include "sound/VQSoundManager.h"
#include "support/TestPeer.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonRound.h"
#include "ui/HitTest.h"

namespace {

using scenestest::isShown;
using scenestest::worldCentre;

class GrownUpsTest : public scenestest::ScenesTest {
protected:
    void SetUp() override {
        ScenesTest::SetUp();
        auto* frames = eng::SpriteFrameCache::getInstance();
        ASSERT_TRUE(frames->addSpriteFramesWithFile("texture1.plist"));
        ASSERT_TRUE(frames->addSpriteFramesWithFile("texture2.plist"));
        // Both switches start on, whatever an earlier test left behind: the tests expect "Music
        // on" at first and count on the first tap to switch off.
        VQSoundManager::getInstance()->setMusicOff(false);
        VQSoundManager::getInstance()->setSoundOff(false);
        TestPeer::euCookie() = true;
        _screen = start<SceneStart>(SceneStart::createScene());
        ASSERT_NE(_screen, nullptr);
        ASSERT_NE(TestPeer::_grownUpsButton(_screen), nullptr);
        _panel = GrownUpsPanel::getInstance();
        // The start screen has already taken the panel as its child, so getInstance fetches that
        // one here and the tests watch the panel the player would see.
        ASSERT_EQ(_panel->getParent(), _screen);
        runSeconds(0.75f);
        // Cleared last, so that counts such as clicks() leave out the sounds of starting the
        // screen.
        _log->clear();
    }
    // Through the gate with the right answer, as a grown-up does.
    void openPanel() {
        tap(worldCentre(TestPeer::_picture(TestPeer::_grownUpsButton(_screen))));
        VQParentGate* gate = TestPeer::_parentGate(_screen);
        ASSERT_TRUE(gate->isOpened());
        // getRightIndex counts from 1 and the button list from 0, hence the minus one.
        tap(worldCentre(
            TestPeer::_face(TestPeer::_answerButtons(gate)[static_cast<size_t>(gate->getRightIndex() - 1)])));
        runSeconds(0.5f);
        ASSERT_TRUE(_panel->isOpened());
    }
    // Reads the file afresh on each call, which shows that a switch reached the disk and not just
    // memory. A file that cannot be opened gives an empty string, and the searches for a key then
    // fail.
    std::string settingsText() const {
        std::ifstream in(_settingsFile);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    int clicks() const { return played("buttonclick.mp3"); }

    SceneStart* _screen = nullptr;
    GrownUpsPanel* _panel = nullptr;
};

enum class Answer { Right, Wrong, Close };
// gtest prints the parameter with this in its messages. It finds the operator because it stands in
// the same namespace as Answer.
std::ostream& operator<<(std::ostream& out, Answer a) {
    return out << (a == Answer::Right ? "right" : a == Answer::Wrong ? "wrong" : "close");
}

// WithParamInterface adds only GetParam. TestWithParam would bring in a second ::testing::Test
// beside the one GrownUpsTest already has.
class GrownUpsGateTest : public GrownUpsTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(GrownUpsGateTest, TheGearAsksTheGateAndOnlyTheRightAnswerOpensThePanel) {
    tap(worldCentre(TestPeer::_picture(TestPeer::_grownUpsButton(_screen))));
    EXPECT_EQ(clicks(), 1);
    VQParentGate* gate = TestPeer::_parentGate(_screen);
    ASSERT_TRUE(gate->isOpened());
    EXPECT_EQ(gate->getAllowKind(), PG_ALLOW_GROWN_UPS);
    EXPECT_FALSE(_panel->isOpened());

    const short right = gate->getRightIndex();
    // The wrong answer is the button after the right one, wrapping at six: right = 2 presses index
    // 2 where index 1 is right, and right = 6 presses index 0 where index 5 is right.
    ButtonBase* pressed = GetParam() == Answer::Right   ? TestPeer::_answerButtons(gate)[static_cast<size_t>(right - 1)]
                          : GetParam() == Answer::Wrong ? TestPeer::_answerButtons(gate)[static_cast<size_t>(right % 6)]
                                                        : TestPeer::_closeButton(gate);
    tap(worldCentre(TestPeer::_face(pressed)));
    runSeconds(0.6f);
    EXPECT_FALSE(gate->isOpened());
    EXPECT_EQ(_panel->isOpened(), GetParam() == Answer::Right);
    // Checked apart from isOpened, so that a panel that says it is open but draws nothing fails
    // too.
    EXPECT_EQ(isShown(TestPeer::_music(_panel).picture), GetParam() == Answer::Right);
    EXPECT_TRUE(opened().empty()) << "no link leaves the game";
    EXPECT_EQ(running<SceneStart>(), _screen);
}

INSTANTIATE_TEST_SUITE_P(Answers, GrownUpsGateTest, ::testing::Values(Answer::Right, Answer::Wrong, Answer::Close));

TEST_F(GrownUpsTest, TheSwitchesShowTheirStateAndAreStoredAtOnce) {
    openPanel();
    EXPECT_EQ(TestPeer::_music(_panel).label->getString(), "Music on");
    EXPECT_EQ(TestPeer::_sound(_panel).label->getString(), "Sounds on");
    EXPECT_FALSE(TestPeer::_music(_panel).offMark->isVisible());

    tap(worldCentre(TestPeer::_music(_panel).picture));
    EXPECT_TRUE(VQSoundManager::getInstance()->isMusicOff());
    EXPECT_FALSE(VQSoundManager::getInstance()->isSoundOff());
    EXPECT_EQ(logged("trace: volume music 0"), 1) << "the theme goes quiet at once";
    EXPECT_EQ(TestPeer::_music(_panel).label->getString(), "Music off");
    EXPECT_TRUE(TestPeer::_music(_panel).offMark->isVisible());
    EXPECT_NE(settingsText().find("VQSoundManager_MusicOff=true"), std::string::npos) << settingsText();

    tap(worldCentre(TestPeer::_sound(_panel).picture));
    EXPECT_TRUE(VQSoundManager::getInstance()->isSoundOff());
    EXPECT_EQ(TestPeer::_sound(_panel).label->getString(), "Sounds off");
    EXPECT_NE(settingsText().find("VQSoundManager_SoundOff=true"), std::string::npos) << settingsText();

    // Switching back has to store an explicit false in place of the true, and bring the music back
    // at volume 0.5.
    tap(worldCentre(TestPeer::_music(_panel).picture));
    EXPECT_FALSE(VQSoundManager::getInstance()->isMusicOff());
    EXPECT_EQ(logged("trace: volume music 0.5"), 1);
    EXPECT_NE(settingsText().find("VQSoundManager_MusicOff=false"), std::string::npos) << settingsText();
}

TEST_F(GrownUpsTest, WhileOpenNothingBehindItCanBePressedAndCloseGivesTheScreenBack) {
    // The panel was built in SetUp while the sounds were on, so "Sounds off" can appear only if
    // the panel takes up the stored state later than that.
    VQSoundManager::getInstance()->setSoundOff(true);
    openPanel();
    EXPECT_EQ(TestPeer::_sound(_panel).label->getString(), "Sounds off") << "opens showing the stored state";
    EXPECT_TRUE(TestPeer::_sound(_panel).offMark->isVisible());

    // The upper part of the play button: its centre lies under the panel's close button.
    const eng::Point play = worldCentre(TestPeer::_picture(TestPeer::_playButton(_screen))) + eng::Point{0, 30};
    // Both conditions give the next tap its meaning: a point off the play button would prove
    // nothing, and one on the close button would shut the panel.
    ASSERT_TRUE(hitTest(TestPeer::_playButton(_screen), TestPeer::_picture(TestPeer::_playButton(_screen)), play));
    ASSERT_FALSE(hitTest(TestPeer::_closeButton(_panel), TestPeer::_face(TestPeer::_closeButton(_panel)), play));
    tap(play);
    tap(worldCentre(TestPeer::_picture(TestPeer::_grownUpsButton(_screen))));
    tap(worldCentre(TestPeer::_picture(TestPeer::_newAppInfo(_screen))));
    runSeconds(0.5f);
    EXPECT_EQ(running<SceneStart>(), _screen) << "the play button is behind the panel";
    EXPECT_FALSE(TestPeer::_parentGate(_screen)->isOpened());
    EXPECT_TRUE(_panel->isOpened());

    tap(worldCentre(TestPeer::_face(TestPeer::_closeButton(_panel))));
    tap(worldCentre(TestPeer::_music(_panel).picture)); // while it closes: nothing
    runSeconds(0.6f);
    EXPECT_FALSE(_panel->isOpened());
    // Had the closing panel taken the tap on the music switch, the music would now be off.
    EXPECT_FALSE(VQSoundManager::getInstance()->isMusicOff());
    // The same point that did nothing before now starts the game, so it was the panel that held
    // the first tap back.
    tap(play);
    runSeconds(0.5f);
    EXPECT_EQ(running<SceneStart>(), nullptr) << "the game started";
}

} // namespace
