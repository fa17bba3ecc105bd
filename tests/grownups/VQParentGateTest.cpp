/*
 * Tests the gate that asks for a sum before it lets a link open: one question, six numbered
 * answers and a close button. A question draws the sum, fills the buttons and remembers the right
 * one; show() asks a new question and opens the gate, and an answer or hide() starts a closing
 * that needs further frames to finish. The tests therefore press buttons through direct calls and
 * let time pass explicitly between them. Where the drawn numbers matter, the shared random
 * generator is seeded first.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/AppLinks.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "grownups/GrownupsFixture.h"
#include "grownups/VQParentGate.h"
#include "support/TestPeer.h"

namespace {

class VQParentGateTest : public grownupstest::GrownupsTest {
protected:
    void SetUp() override {
        GrownupsTest::SetUp();
        _gate = onStage(VQParentGate::getInstance());
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so the tests use `_gate`
        // without checking it.
        ASSERT_NE(_gate, nullptr);
    }
    std::string answerText(int number) {
        // Buttons are numbered from 1, as in getRightIndex(), while the vector counts from 0.
        // `number` must lie between 1 and ANSWERS.
        return TestPeer::_label(TestPeer::_answerButtons(_gate)[size_t(number - 1)])->getString();
    }
    // What the gate shows: the sum, then the six answers.
    std::vector<std::string> question() {
        std::vector<std::string> shown{labelOf(_gate)};
        for (int n = 1; n <= VQParentGate::ANSWERS; ++n) shown.push_back(answerText(n));
        return shown;
    }
    static std::string labelOf(VQParentGate* gate) {
        // The question is the content layer's own label; the buttons carry the others.
        for (eng::Node* child : TestPeer::_contentLayer(gate)->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) return label->getString();
        }
        return "";
    }
    // The button after the right one, wrapping round at the end: 2 gives 2 % 6 + 1 = 3, and 6
    // gives 6 % 6 + 1 = 1. For a right index from 1 to 6 the result is never the right one.
    short wrongNumber() const { return short(_gate->getRightIndex() % VQParentGate::ANSWERS + 1); }

    VQParentGate* _gate = nullptr;
};

TEST_F(VQParentGateTest, BuildsClosedAroundTheScreenCentreAndIsOnePerScreen) {
    EXPECT_FALSE(_gate->isOpened());
    EXPECT_EQ(_gate->getOpacity(), 0);
    EXPECT_FALSE(TestPeer::_contentLayer(_gate)->isVisible());
    // Until the first question the gate holds starting values that no question can produce: drawn
    // sums end at 100, and 0 is no button's number.
    EXPECT_EQ(_gate->getRightSum(), 10000);
    EXPECT_EQ(_gate->getRightIndex(), 0);
    EXPECT_EQ(labelOf(_gate), "42 + 43 = ?");
    EXPECT_EQ(VQParentGate::getInstance(), _gate);

    // Numbered down each column; the close button below the grid.
    const eng::Point c{160, 213};
    // Offsets from the centre: odd numbers form the upper row and even ones the lower, in columns
    // 60.5 apart. Button 1, for example, stands at (99.5, 223).
    const eng::Point expected[] = {{-60.5f, 10}, {-60.5f, -30}, {0, 10}, {0, -30}, {60.5f, 10}, {60.5f, -30}};
    for (int n = 1; n <= VQParentGate::ANSWERS; ++n) {
        const eng::Point at = TestPeer::_answerButtons(_gate)[size_t(n - 1)]->getPosition();
        EXPECT_FLOAT_EQ(at.x - c.x, expected[n - 1].x) << "button " << n;
        EXPECT_FLOAT_EQ(at.y - c.y, expected[n - 1].y) << "button " << n;
        EXPECT_EQ(answerText(n), "1000");
    }
    EXPECT_FLOAT_EQ(TestPeer::_closeButton(_gate)->getPositionX(), c.x);
    EXPECT_FLOAT_EQ(TestPeer::_closeButton(_gate)->getPositionY(), c.y - 70);

    // Gone with its screen: the next screen builds a fresh gate.
    _scene->removeChild(_gate);
    runFrames(1);
    VQParentGate* next = VQParentGate::getInstance();
    ASSERT_NE(next, nullptr);
    // The starting index is what marks a fresh gate. Comparing addresses would prove nothing,
    // since a new object may be given the address of a freed one.
    EXPECT_EQ(next->getRightIndex(), 0);
    onStage(next);
}

TEST_F(VQParentGateTest, QuestionsDrawTheSumTheWrongAnswersAndThePlaceInThatOrder) {
    // The same seed is set twice, first for the gate and then to repeat its draws by hand. Each
    // draw moves the shared generator on, so one draw more, fewer or in another range inside
    // generateQuestion() would shift everything after it.
    eng::seedRandom(1234);
    _gate->generateQuestion();

    eng::seedRandom(1234);
    const int a = eng::random<int>(1, 50), b = eng::random<int>(1, 50);
    std::vector<std::string> expected{std::to_string(a) + " + " + std::to_string(b) + " = ?"};
    for (int n = 0; n < VQParentGate::ANSWERS; ++n) {
        // All six places first get a wrong value, each redrawn for as long as it equals the sum.
        // The redraws use up numbers too, so they have to be repeated here exactly.
        int wrong = eng::random<int>(2, 100);
        while (wrong == a + b) wrong = eng::random<int>(2, 100);
        expected.push_back(std::to_string(wrong));
    }
    const int place = eng::random<int>(1, 6);
    // Entry 0 is the question, so button n stands at index n and the place needs no shift.
    expected[size_t(place)] = std::to_string(a + b);

    EXPECT_EQ(question(), expected);
    EXPECT_EQ(_gate->getRightSum(), a + b);
    EXPECT_EQ(_gate->getRightIndex(), place);
}

TEST_F(VQParentGateTest, EveryQuestionShowsItsSumOnExactlyOneButtonAmongAnswersOfTheSameRange) {
    eng::seedRandom(99);
    bool sawRepeatedWrongValue = false;
    std::set<int> places;
    for (int q = 0; q < 300; ++q) {
        _gate->generateQuestion();
        const int sum = _gate->getRightSum();
        // The smallest sum is 1 + 1 and the largest 50 + 50. Wrong answers come from the same 2 to
        // 100, so a value out of range cannot give the right button away.
        ASSERT_GE(sum, 2);
        ASSERT_LE(sum, 100);
        int a = 0, b = 0;
        ASSERT_EQ(std::sscanf(labelOf(_gate).c_str(), "%d + %d = ?", &a, &b), 2) << labelOf(_gate);
        EXPECT_EQ(a + b, sum);
        EXPECT_TRUE(a >= 1 && a <= 50 && b >= 1 && b <= 50) << labelOf(_gate);

        // A multiset, because equal wrong answers are allowed and have to be counted.
        std::multiset<int> wrong;
        int showingSum = 0;
        for (int n = 1; n <= VQParentGate::ANSWERS; ++n) {
            const int value = std::stoi(answerText(n));
            EXPECT_TRUE(value >= 2 && value <= 100) << value;
            if (value == sum) {
                ++showingSum;
                EXPECT_EQ(n, _gate->getRightIndex());
            } else {
                wrong.insert(value);
            }
        }
        ASSERT_EQ(showingSum, 1) << "question " << q;
        for (int value : wrong) sawRepeatedWrongValue |= wrong.count(value) > 1;
        places.insert(_gate->getRightIndex());
    }
    // Wrong values are drawn independently, and the sum can sit on any button.
    EXPECT_TRUE(sawRepeatedWrongValue);
    // Over 300 questions each of the six places has to come up at least once.
    EXPECT_EQ(places, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(VQParentGateTest, ShowOpensAtOnceAndEndsDimmedAtFullSize) {
    _gate->show(PG_ALLOW_MORE_APPS);
    EXPECT_TRUE(_gate->isOpened());
    EXPECT_EQ(_gate->getAllowKind(), PG_ALLOW_MORE_APPS);
    // 0 would mean that no question has been asked, so show() must have drawn one itself.
    EXPECT_NE(_gate->getRightIndex(), 0);
    EXPECT_TRUE(grownupstest::isShown(TestPeer::_closeButton(_gate)));
    // Long enough for the opening to finish: the dimming then stands at 125 out of 255 and the
    // content at its full size.
    runSeconds(0.3f);
    EXPECT_EQ(_gate->getOpacity(), 125);
    EXPECT_FLOAT_EQ(TestPeer::_contentLayer(_gate)->getScale(), 1.0f);
    EXPECT_TRUE(_gate->isOpened());
}

TEST_F(VQParentGateTest, OnlyTheRightAnswerOpensTheLinkAndEveryWayOutClosesTheGate) {
    struct Case {
        const char* what;
        bool right;
        bool close;
        bool opens;
    };
    const Case cases[] = {
        {"right answer", true, false, true},
        {"wrong answer", false, false, false},
        {"close button", false, true, false},
    };
    eng::seedRandom(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _gate->show(PG_ALLOW_MORE_APPS);
        runSeconds(0.3f);
        // Opened links add up over the cases, so only the difference belongs to this one.
        const size_t before = opened().size();
        if (c.close) {
            _gate->hide();
        } else {
            _gate->checkAnswer(c.right ? _gate->getRightIndex() : wrongNumber());
        }
        // The link goes out at once, while the gate is still closing.
        EXPECT_EQ(opened().size() - before, c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened().back(), links::kDeveloperPage);
        }
        // Closing goes in steps: still open right after the press, closed with its content hidden
        // 0.25 s later, and fully undimmed after a further 0.2 s.
        EXPECT_TRUE(_gate->isOpened());
        runSeconds(0.25f);
        EXPECT_FALSE(_gate->isOpened());
        EXPECT_FALSE(TestPeer::_contentLayer(_gate)->isVisible());
        runSeconds(0.2f);
        EXPECT_EQ(_gate->getOpacity(), 0);
    }
}

TEST_F(VQParentGateTest, PressingSeveralButtonsInARowCountsOnlyTheFirst) {
    eng::seedRandom(6);
    // A wrong answer, then the right one before the gate is gone.
    _gate->show(PG_ALLOW_MORE_APPS);
    // No frame runs between the two presses, so the second meets a gate that is still closing and
    // must be ignored although its answer is right.
    _gate->checkAnswer(wrongNumber());
    _gate->checkAnswer(_gate->getRightIndex());
    // The close button, then the right answer.
    _gate->show(PG_ALLOW_MORE_APPS);
    _gate->hide();
    _gate->checkAnswer(_gate->getRightIndex());
    EXPECT_TRUE(opened().empty());

    // A new question may be answered again.
    _gate->show(PG_ALLOW_MORE_APPS);
    _gate->checkAnswer(_gate->getRightIndex());
    EXPECT_EQ(opened().size(), 1u);
}

TEST_F(VQParentGateTest, AKindWithoutAnActionOpensNothing) {
    // The right answer is given each time, so the kind alone decides that nothing opens. 7 and -1
    // are values that have no action behind them.
    for (VQPG_ALLOW kind : {PG_ALLOW_NONE, static_cast<VQPG_ALLOW>(7), static_cast<VQPG_ALLOW>(-1)}) {
        _gate->show(kind);
        _gate->checkAnswer(_gate->getRightIndex());
    }
    EXPECT_TRUE(opened().empty());
}

TEST_F(VQParentGateTest, AfterAWrongAnswerTheNextShowAsksANewQuestion) {
    eng::seedRandom(11);
    _gate->show(PG_ALLOW_MORE_APPS);
    const std::vector<std::string> first = question();
    _gate->checkAnswer(wrongNumber());
    runSeconds(0.5f);
    _gate->show(PG_ALLOW_MORE_APPS);
    // Compares the sum and all six answers together, so a change in a single text is enough.
    EXPECT_NE(question(), first);
    EXPECT_TRUE(_gate->isOpened());
}

TEST_F(VQParentGateTest, ShowingWhileClosingKeepsTheGateOpen) {
    _gate->show(PG_ALLOW_MORE_APPS);
    runSeconds(0.3f);
    _gate->hide();
    // Stops in the middle of the closing. The 0.5 s after the second show() is longer than a whole
    // closing, so an old one still running would have hidden the gate by then.
    runSeconds(0.1f);
    _gate->show(PG_ALLOW_MORE_APPS);
    runSeconds(0.5f);
    EXPECT_TRUE(_gate->isOpened());
    EXPECT_TRUE(TestPeer::_contentLayer(_gate)->isVisible());
    EXPECT_EQ(_gate->getOpacity(), 125);
    EXPECT_FLOAT_EQ(TestPeer::_contentLayer(_gate)->getScale(), 1.0f);
}

} // namespace
