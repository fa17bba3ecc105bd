/*
 * Opens the result box in a scene of its own and follows it from the closed card through counting
 * and celebration to hiding. The fixture finds the card's parts in the node tree by type, picture
 * name, text and position, then reads their state after a fixed number of frames at 60 a second.
 * Showing starts a pause, the count and at last the winner's dance, so most checks depend on the
 * exact frame they stand in. Tests that need a second box change the scene first, since a box
 * belongs to its scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "gameover/GameOverBox.h"
#include "gameover/WinConfetti.h"
#include "gameover/WinConfettiPiece.h"
#include "support/TestPeer.h"
#include "ui/ArtFixture.h"
#include "ui/ButtonRound.h"
#include "ui/VQColorManager.h"

namespace {

using tabletest::findNodes;
using tabletest::spritesWithFrame;

// The filter has already matched the type, so the static_cast meets only nodes of type T. They
// come back in the order findNodes gives them, and the fixture relies on that for left before
// right.
template <class T>
std::vector<T*> nodesOf(eng::Node* root) {
    std::vector<T*> out;
    for (eng::Node* n : findNodes(root, [](eng::Node* node) { return dynamic_cast<T*>(node) != nullptr; })) {
        out.push_back(static_cast<T*>(n));
    }
    return out;
}

// The box's parts, found in its tree (left before right where there are two).
struct Parts {
    // The box's single child, which carries the parts below. Showing and hiding switch and scale
    // this node, while the dimming is the opacity of the box itself.
    eng::Node* content = nullptr;
    eng::Label* peeps = nullptr;
    eng::Label* friends = nullptr;
    eng::Label* colon = nullptr;
    WinConfetti* confettiPeeps = nullptr;
    WinConfetti* confettiFriends = nullptr;
    std::vector<eng::Sprite*> feet0, feet1, feet0Shadows, feet1Shadows;
    std::vector<Ant*> ants;
    std::vector<Ladybug*> ladybugs;
};

// The pointers in p belong to one box. After a change of scene they have to be found again through
// openNewBox(), which nextScene() does.
class GameOverBoxTest : public uitest::ArtTest {
protected:
    // The base class goes first, because openNewBox() needs the scene it prepares.
    void SetUp() override {
        ArtTest::SetUp();
        openNewBox();
    }

    // The box of the running scene, on stage, with its parts found.
    void openNewBox() {
        box = GameOverBox::getInstance();
        ASSERT_NE(box, nullptr);
        onStage(box);
        outer = {eng::Director::getInstance()->getVisibleSize().width / 2,
                 eng::Director::getInstance()->getVisibleSize().height / 2};
        ASSERT_EQ(box->getChildrenCount(), 1u);
        // Clears what was found in the previous box, so a part missing from the new one stays null
        // or empty and is noticed by the ASSERTs below.
        p = Parts{};
        p.content = box->getChildren()[0];
        // Both numbers read "0" at first, so the text can single out only the colon. The numbers
        // are told apart by their side of the centre: Peeps left, Friends right.
        for (eng::Label* label : nodesOf<eng::Label>(box)) {
            if (label->getString() == ":")
                p.colon = label;
            else if (label->getPositionX() < outer.x)
                p.peeps = label;
            else
                p.friends = label;
        }
        ASSERT_TRUE(p.peeps && p.friends && p.colon);
        std::vector<WinConfetti*> confetti = nodesOf<WinConfetti>(box);
        ASSERT_EQ(confetti.size(), 2u);
        p.confettiPeeps = confetti[0];
        p.confettiFriends = confetti[1];
        p.feet0 = spritesWithFrame(box, "win_foot_0.png");
        p.feet1 = spritesWithFrame(box, "win_foot_1.png");
        p.feet0Shadows = spritesWithFrame(box, "win_foot_0_shadow.png");
        p.feet1Shadows = spritesWithFrame(box, "win_foot_1_shadow.png");
        p.ants = nodesOf<Ant>(box);
        p.ladybugs = nodesOf<Ladybug>(box);
        // These counts protect the tests, which index [0] and [1] without looking at the sizes
        // again.
        ASSERT_EQ(p.feet0.size(), 2u);
        ASSERT_EQ(p.feet1.size(), 2u);
        ASSERT_EQ(p.ants.size(), 2u);
        ASSERT_EQ(p.ladybugs.size(), 2u);
    }

    // A new scene, as the game makes for every game, with its own box.
    void nextScene() {
        _scene = eng::Scene::create();
        // A frame runs between the change of scene and the search for the box, so that
        // getInstance() answers for the new scene and not the one being left.
        eng::Director::getInstance()->replaceScene(_scene);
        runFrames(1);
        // Sounds are counted per box. A "win.mp3" left from the last one would make
        // runUntilCountingStarts() return at once.
        _log->clear();
        openNewBox();
    }

    // The layout is written as distances from the centre: at(-50, -90) is 50 to the left of it and
    // 90 below.
    eng::Point at(float dx, float dy) const { return {outer.x + dx, outer.y + dy}; }

    // Runs frames until the frame that counts the first step; false if it never comes.
    bool runUntilCountingStarts(int limit = 120) {
        // A 0 : 0 count is over in that same frame.
        auto started = [&] { return box->isUpdateScheduled() || played("win.mp3") > 0; };
        // Looks before each frame, so nothing runs if the count has already begun. The limit of
        // 120 frames is 2 s, well past the 0.7 s at which counting starts.
        for (int i = 0; i < limit && !started(); ++i) runFrames(1);
        // Asked once more, because the count may begin in the very last frame of the loop.
        return started();
    }

    bool isDancing(const eng::Sprite* foot) const { return foot->getNumberOfRunningActions() > 0; }
    // Legs are recognised by their picture name and listed in tree order. Two results can be
    // compared directly as long as the tree does not change in between.
    static std::vector<float> legAngles(Ant* ant) {
        std::vector<float> angles;
        for (eng::Node* leg : findNodes(
                 ant, [](eng::Node* n) { return n->getDescriptionFrame().find("_leg.png") != std::string::npos; })) {
            angles.push_back(leg->getRotation());
        }
        return angles;
    }

    GameOverBox* box = nullptr;
    eng::Point outer;
    Parts p;
};

TEST_F(GameOverBoxTest, ClosedItIsAClearLayerOverAHiddenCardLaidOutAroundTheCentre) {
    EXPECT_EQ(GameOverBox::getInstance(), box);
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_EQ(box->getColor(), (eng::Rgb{0, 0, 0}));
    EXPECT_EQ(box->getContentSize(), eng::Director::getInstance()->getVisibleSize());
    EXPECT_FALSE(p.content->isVisible());
    EXPECT_FALSE(box->isOpened());

    std::vector<eng::Scale9Sprite*> panels;
    for (eng::Scale9Sprite* panel : nodesOf<eng::Scale9Sprite>(p.content)) {
        if (panel->getParent() == p.content) panels.push_back(panel); // not the confetti windows
    }
    ASSERT_EQ(panels.size(), 2u);
    for (eng::Scale9Sprite* panel : panels) {
        // Size is what tells the two panels apart. The outer one is 7 larger each way on the same
        // centre, which leaves a rim of 3.5 around the inner, and its lower z keeps it behind.
        const bool inner = panel->getContentSize() == eng::Size(270, 180);
        EXPECT_TRUE(inner || panel->getContentSize() == eng::Size(277, 187));
        EXPECT_EQ(panel->getPosition(), outer);
        EXPECT_EQ(panel->getOpacity(), 250);
        EXPECT_EQ(panel->getColor(), VQColorManager::getColor3B(inner ? COLOR_GREEN : COLOR_PANEL));
        EXPECT_EQ(panel->getLocalZOrder(), inner ? 10 : 9);
    }

    EXPECT_EQ(TestPeer::_buttonHome(box)->getRoundType(), BUTTON_ROUND_HOME);
    EXPECT_EQ(TestPeer::_buttonHome(box)->getPosition(), at(-50, -90));
    EXPECT_EQ(TestPeer::_buttonRestart(box)->getRoundType(), BUTTON_ROUND_RESTART);
    EXPECT_EQ(TestPeer::_buttonRestart(box)->getPosition(), at(50, -90));

    // Every part is measured against the card's content. The shadows lie 15 under the first pair
    // of feet and 10 under the second, one z step lower, and each ladybug starts 10 above the
    // ants.
    const struct {
        eng::Node* node;
        eng::Point where;
        int z;
    } placed[] = {
        {p.feet0[0], at(-100, 70), 31},
        {p.feet0[1], at(-70, 70), 31},
        {p.feet0Shadows[0], at(-100, 55), 30},
        {p.feet0Shadows[1], at(-70, 55), 30},
        {p.feet1[0], at(-40, 80), 31},
        {p.feet1[1], at(-25, 80), 31},
        {p.feet1Shadows[0], at(-40, 70), 30},
        {p.feet1Shadows[1], at(-25, 70), 30},
        {p.ants[0], at(50, 70), 30},
        {p.ants[1], at(70, 70), 30},
        {p.ladybugs[0], at(25, 80), 31},
        {p.ladybugs[1], at(95, 80), 31},
        {p.peeps, at(-50, -10), 15},
        {p.friends, at(50, -10), 15},
        {p.colon, at(0, -5), 15},
        {p.confettiPeeps, at(-75, -10), 100},
        {p.confettiFriends, at(75, -10), 100},
    };
    for (const auto& item : placed) {
        SCOPED_TRACE(testing::Message() << item.node->getTypeName() << " " << item.node->getDescriptionFrame());
        EXPECT_EQ(item.node->getParent(), p.content);
        EXPECT_NEAR(item.node->getPositionX(), item.where.x, 1e-3f);
        EXPECT_NEAR(item.node->getPositionY(), item.where.y, 1e-3f);
        EXPECT_EQ(item.node->getLocalZOrder(), item.z);
    }
    EXPECT_EQ(p.peeps->getString(), "0");
    EXPECT_EQ(p.friends->getString(), "0");
    EXPECT_NE(p.peeps->getFont()->file.find("pj.fnt"), std::string::npos);
    // The insects face down the screen.
    for (eng::Node* insect : {static_cast<eng::Node*>(p.ants[0]), static_cast<eng::Node*>(p.ants[1]),
                              static_cast<eng::Node*>(p.ladybugs[0]), static_cast<eng::Node*>(p.ladybugs[1])}) {
        // A half turn may be stored as 180 or as -180. Both face the same way, so the sign is
        // dropped.
        EXPECT_NEAR(std::abs(insect->getRotation()), 180.0f, 1.0f);
    }
}

TEST_F(GameOverBoxTest, EachSceneGetsAFreshBox) {
    box->show(2, 1);
    // 60 frames are 1 s: 0.7 s of waiting and then a step in each frame, more than enough for a
    // count to 2.
    runFrames(60);
    ASSERT_EQ(p.peeps->getString(), "2");
    nextScene();
    // The old box went with its scene: this one is closed and starts from 0 again.
    EXPECT_FALSE(box->isOpened());
    EXPECT_EQ(box->getOpacity(), 0);
    EXPECT_EQ(p.peeps->getString(), "0");
    EXPECT_EQ(GameOverBox::getInstance(), box);
    // A different result from the first box, so numbers carried over from it would show.
    box->show(0, 1);
    runFrames(60);
    EXPECT_EQ(p.peeps->getString(), "0");
    EXPECT_EQ(p.friends->getString(), "1");
}

TEST_F(GameOverBoxTest, ShowDimsAndPopsTheCardAtOnceAndCountsFromSevenTenthsOfASecond) {
    box->show(3, 1);
    runFrames(12); // 0.2 s
    EXPECT_TRUE(p.content->isVisible());
    EXPECT_TRUE(box->isOpened());
    EXPECT_EQ(box->getOpacity(), 125);
    EXPECT_FLOAT_EQ(p.content->getScale(), 1.0f);
    // 12 + 28 = 40 frames, two short of 0.7 s. The card has long been open, yet the count has not
    // begun. Three more frames take it past that point.
    runFrames(28); // 0.67 s
    EXPECT_EQ(p.peeps->getString(), "0");
    EXPECT_FALSE(box->isUpdateScheduled());
    runFrames(3); // 0.72 s
    EXPECT_TRUE(box->isUpdateScheduled());
}

TEST_F(GameOverBoxTest, BothNumbersClimbOneAFrameAndTheWinnerIsDecidedWhenTheLargerArrives) {
    box->show(12, 5);
    ASSERT_TRUE(runUntilCountingStarts());
    // Frame 1 is the one that runUntilCountingStarts() stopped in, so it is checked without
    // running another. The smaller number stops at 5 while the larger goes on, and dance, confetti
    // and sound all wait for frame 12.
    for (int frame = 1; frame <= 12; ++frame) {
        if (frame > 1) runFrames(1);
        SCOPED_TRACE(frame);
        EXPECT_EQ(p.peeps->getString(), std::to_string(frame));
        EXPECT_EQ(p.friends->getString(), std::to_string(std::min(frame, 5)));
        EXPECT_EQ(isDancing(p.feet0[0]), frame == 12);
        EXPECT_EQ(p.confettiPeeps->isUpdateScheduled(), frame == 12);
        EXPECT_EQ(played("win.mp3"), frame == 12 ? 1 : 0);
    }
    EXPECT_FALSE(box->isUpdateScheduled());
    // The numbers must not run past their targets, nor the win be declared again, once the count
    // is over.
    runFrames(60);
    EXPECT_EQ(p.peeps->getString(), "12");
    EXPECT_EQ(played("win.mp3"), 1);
}

TEST_F(GameOverBoxTest, TheWinnerDancesUnderConfettiAndATieCelebratesBoth) {
    const struct {
        int peeps, friends;
        bool peepsDance, friendsDance;
    } results[] = {{12, 5, true, false}, {5, 12, false, true}, {0, 0, true, true}, {4, 4, true, true}};
    for (const auto& r : results) {
        SCOPED_TRACE(testing::Message() << r.peeps << " : " << r.friends);
        // Each result needs a fresh box, as dances and numbers from the last one would still be
        // there.
        nextScene();
        // Legs and ladybug are noted before the show, while nobody has won. Later differences can
        // then come only from the dance.
        const std::vector<float> legsBefore = legAngles(p.ants[0]);
        const float ladybugY = p.ladybugs[0]->getPositionY();
        box->show(r.peeps, r.friends);
        ASSERT_TRUE(runUntilCountingStarts());
        if (r.peeps == 0 && r.friends == 0) {
            EXPECT_EQ(played("win.mp3"), 1) << "over in the first counting frame";
        }
        // For 12 : 5 this is one frame more than the 11 steps still to go. For 0 : 0 it runs none,
        // because the result was settled in the first counting frame.
        runFrames(std::max(r.peeps, r.friends));
        EXPECT_FALSE(box->isUpdateScheduled()) << "counting is over";
        EXPECT_EQ(played("win.mp3"), 1);
        EXPECT_EQ(p.confettiPeeps->isUpdateScheduled(), r.peepsDance);
        EXPECT_EQ(p.confettiFriends->isUpdateScheduled(), r.friendsDance);
        for (eng::Sprite* foot : {p.feet0[0], p.feet0[1], p.feet1[0], p.feet1[1]}) {
            EXPECT_EQ(isDancing(foot), r.peepsDance);
        }
        // A shadow marks the ground under its foot, so it stays still while the foot jumps.
        for (eng::Sprite* shadow : {p.feet0Shadows[0], p.feet1Shadows[1]}) EXPECT_FALSE(isDancing(shadow));
        runFrames(30);
        for (Ant* ant : p.ants) EXPECT_EQ(ant->isUpdateScheduled(), r.friendsDance);
        EXPECT_EQ(legAngles(p.ants[0]) != legsBefore, r.friendsDance) << "legs swing only for a Friends win";
        EXPECT_EQ(p.ladybugs[0]->getPositionY() != ladybugY, r.friendsDance);
        EXPECT_EQ(p.ants[0]->getPosition(), at(50, 70)) << "the ants themselves stay put";
    }
}

TEST_F(GameOverBoxTest, FeetAlternateAndLadybugsBobOverTheirAnts) {
    const eng::Point f00 = p.feet0[0]->getPosition(), f01 = p.feet0[1]->getPosition();
    const eng::Point f10 = p.feet1[0]->getPosition(), f11 = p.feet1[1]->getPosition();
    const float antY = p.ants[0]->getPositionY();
    // Calls both celebrations directly, without show(), so the frames below count from the start
    // of the dance and not from the end of a count.
    box->peepsWin();
    box->friendsWin();
    // Frame 30 is the top of the first foot's jump, 15 for one pair and 7 for the other, with the
    // partner on the ground. At frame 60 the roles are exactly reversed.
    runFrames(30); // half a step
    EXPECT_NEAR(p.feet0[0]->getPositionY(), f00.y + 15, 0.01f);
    EXPECT_NEAR(p.feet0[1]->getPositionY(), f01.y, 0.01f);
    EXPECT_NEAR(p.feet1[0]->getPositionY(), f10.y + 7, 0.01f);
    EXPECT_NEAR(p.feet1[1]->getPositionY(), f11.y, 0.01f);
    runFrames(30);
    EXPECT_NEAR(p.feet0[0]->getPositionY(), f00.y, 0.01f);
    EXPECT_NEAR(p.feet0[1]->getPositionY(), f01.y + 15, 0.01f);
    EXPECT_NEAR(p.feet1[0]->getPositionY(), f10.y, 0.01f);
    EXPECT_NEAR(p.feet1[1]->getPositionY(), f11.y + 7, 0.01f);
    // The ladybug starts 10 above its ant, is down to 2 above it after 1 s and back at 10 after 2
    // s. It never reaches the ant at the points measured.
    EXPECT_NEAR(p.ladybugs[0]->getPositionY(), antY + 2, 0.01f);
    runFrames(60);
    EXPECT_NEAR(p.ladybugs[0]->getPositionY(), antY + 10, 0.01f);
    EXPECT_EQ(p.feet0[0]->getPositionX(), f00.x);
    // Compared with the foot's starting point, not its present one, so a shadow that followed the
    // jump would fail.
    EXPECT_EQ(p.feet0Shadows[0]->getPosition(), eng::Point(f00.x, f00.y - 15));
}

TEST_F(GameOverBoxTest, LegsStandStillButWingsFlapWhileWaiting) {
    const std::vector<float> legs = legAngles(p.ants[1]);
    ASSERT_EQ(legs.size(), 6u);
    auto wings = findNodes(
        p.ladybugs[0], [](eng::Node* n) { return n->getDescriptionFrame().find("_wing.png") != std::string::npos; });
    ASSERT_EQ(wings.size(), 2u);
    bool flapped = false;
    // Each of six frames is looked at, because a beating wing can pass through 0 just when a
    // single check is made.
    for (int i = 0; i < 6; ++i) {
        runFrames(1);
        flapped = flapped || wings[0]->getRotation() != 0.0f;
    }
    EXPECT_TRUE(flapped);
    // Equal to the last bit: a waiting ant does not turn its legs at all, so no tolerance is
    // needed.
    EXPECT_EQ(legAngles(p.ants[1]), legs);
    EXPECT_FALSE(p.ants[1]->isUpdateScheduled());
}

TEST_F(GameOverBoxTest, HideShrinksAndClearsAndTheNextShowGrowsBackWithAnOvershoot) {
    box->show(1, 1);
    runFrames(12);
    EXPECT_TRUE(box->isOpened());
    box->hide();
    // 13 frames are just over 0.2 s. The card is then gone and left at half size, from which the
    // next show grows; the dimming is checked only 12 frames later.
    runFrames(13);
    EXPECT_FALSE(box->isOpened());
    EXPECT_FALSE(p.content->isVisible());
    EXPECT_FLOAT_EQ(p.content->getScale(), 0.5f);
    runFrames(12);
    EXPECT_EQ(box->getOpacity(), 0);

    box->show(1, 1);
    // At the end of the pop the scale is exactly 1 again, so the overshoot can be caught only by
    // keeping the largest value seen on the way.
    float largest = 0;
    for (int i = 0; i < 12; ++i) {
        runFrames(1);
        largest = std::max(largest, p.content->getScale());
    }
    EXPECT_GT(largest, 1.01f);
    EXPECT_FLOAT_EQ(p.content->getScale(), 1.0f);
    EXPECT_TRUE(box->isOpened());
}

} // namespace
