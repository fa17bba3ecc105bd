// The grown-ups' gate in front of every link that leaves the app: a dimmed full-screen box with
// a sum and six numbered answers; only the right answer performs what it was shown for.
// Owns its panel, badge, question label and buttons. Does not listen to touches: the start
// screen hit-tests the buttons and calls checkAnswer() or hide() after their press animation.
// One per start screen, reached through getInstance(); destruction forgets it.
#pragma once
#include <array>
#include <cstdint>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "ui/ButtonBase.h"

// What a right answer opens; any other value opens nothing.
enum VQPG_ALLOW : int32_t {
    PG_ALLOW_NONE = 0,
    PG_ALLOW_MORE_APPS = 1,
    PG_ALLOW_GROWN_UPS = 2, // the start screen's grown-ups panel
};

class VQParentGate : public eng::LayerColor, public eng::PerSceneInstance<VQParentGate> {
    friend class eng::PerSceneInstance<VQParentGate>;

public:
    static constexpr int ANSWERS = 6;

    bool init() override;

    // Asks a new question and opens the gate for `kind`.
    void show(VQPG_ALLOW kind);
    void generateQuestion();
    // The owner asks before acting on a press of an answer or the close button: true only
    // for the first press after show(). Later presses, and presses while the gate closes, are
    // ignored, so none of them can reach the next question.
    bool takePress();
    // i is the number (1..6) of the answer button that was pressed.
    void checkAnswer(short i);
    void allow();
    void hide();
    bool isOpened() const { return _opened; }
    // Answer button i (1..6; nullptr outside) and the close button.
    ButtonBase* getAnswerButton(int i) const {
        return i >= 1 && i <= ANSWERS ? _answerButtons[static_cast<size_t>(i - 1)] : nullptr;
    }
    ButtonBase* getCloseButton() const { return _closeButton; }

    short getRightSum() const { return _rightSum; }
    short getRightIndex() const { return _rightIndex; }
    VQPG_ALLOW getAllowKind() const { return _allowKind; }

private:
    VQParentGate() = default;

    eng::Size _visibleSize;
    eng::Scale9Sprite* _panel = nullptr;
    eng::Label* _questionLabel = nullptr;
    eng::Sprite* _badge = nullptr;
    short _rightSum = 10000;
    short _rightIndex = 0;
    VQPG_ALLOW _allowKind = PG_ALLOW_NONE;
    bool _opened = false;
    // One answer per question: the first pressed button decides, so pressing every button
    // in a row cannot get past the gate.
    bool _awaitingAnswer = false;
    bool _pressTaken = false;

    friend struct TestPeer;
    eng::Layer* _contentLayer = nullptr;
    // Button i + 1 is _answerButtons[i].
    std::array<ButtonBase*, ANSWERS> _answerButtons{};
    ButtonBase* _closeButton = nullptr;
};
