/*
 * Builds the panel, the sum and the answer buttons once in init() and reuses them for every
 * question. show() writes a fresh question and arms the gate; the owner then asks takePress()
 * before it acts on a press, and goes on to checkAnswer() or hide(). checkAnswer() closes the gate
 * whether the answer was right or wrong. Closing has two stages: _awaitingAnswer falls at once,
 * while _opened falls only in the callback handed to closeBox.
 */
#include "grownups/VQParentGate.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "grownups/GrownUpsPanel.h"
#include "grownups/VQAdsHome.h"
#include "ui/BoxClosing.h"
#include "ui/BoxPanel.h"
#include "ui/VQColorManager.h"

namespace {
constexpr uint8_t kGateDimming = 125;
constexpr eng::Size kGatePanelSize{220, 200};
constexpr float kColumnGap = 10;
constexpr float kRowGap = 15;
// The sum is what a grown-up must read at a glance; at the body size its "?" passes for a 7.
constexpr float kQuestionScale = 1.5f;
} // namespace

bool VQParentGate::init() {
    if (!initWithColor({0, 0, 0, kGateDimming})) return false;
    _visibleSize = eng::Director::getInstance()->getVisibleSize();

    if (!addBoxPanel(this, _visibleSize, kGatePanelSize, _contentLayer, _panel)) return false;
    const eng::Point p = _panel->getPosition();
    const float ph = _panel->getContentSize().height;

    _badge = eng::Sprite::createWithSpriteFrameName("badge_lock.png");
    if (!_badge) return false;
    _badge->setPosition(p.x, p.y + ph * 0.5f - 15);
    _badge->setColor(VQColorManager::getColor3B(COLOR_GREEN));
    _contentLayer->addChild(_badge, 16);

    _questionLabel = eng::Label::createWithBMFont("default_comic.fnt", "42 + 43 = ?", eng::TextHAlignment::LEFT);
    if (!_questionLabel) return false;
    _questionLabel->setScale(kQuestionScale);
    _questionLabel->setPosition(p.x, p.y + ph * 0.25f);
    _questionLabel->setColor(VQColorManager::getColor3B(COLOR_GREEN));
    _contentLayer->addChild(_questionLabel, 50);

    for (ButtonBase*& button : _answerButtons) {
        button = ButtonBase::create();
        if (!button) return false;
        button->setButtonType(BUTTONBASE_NUMBER);
        button->setButtonText("1000");
        _contentLayer->addChild(button, 100);
    }
    // Three columns of two, numbered down each column.
    const eng::Size b = _answerButtons[0]->getContentSize();
    const float columns[3] = {p.x - b.width - kColumnGap, p.x, p.x + b.width + kColumnGap};
    const float top = p.y + b.height - kRowGap;
    // Rows lie one button height plus the gap apart: with b.height 40 they sit at p.y + 25 and p.y
    // - 30.
    const float rows[2] = {top, top - kRowGap - b.height};
    // i / 2 picks the column and i % 2 the row, so index 3 (answer 4) takes the lower place of the
    // middle column.
    for (size_t i = 0; i < _answerButtons.size(); ++i) _answerButtons[i]->setPosition(columns[i / 2], rows[i % 2]);

    _closeButton = ButtonBase::create();
    if (!_closeButton) return false;
    _closeButton->setButtonType(BUTTONBASE_CLOSE);
    _closeButton->setPosition(p.x, p.y - ph * 0.5f + _closeButton->getContentSize().height);
    _contentLayer->addChild(_closeButton, 110);

    // Built closed: show() makes the content visible and fades the dimming up from 0.
    setOpacity(0);
    _contentLayer->setVisible(false);
    return true;
}

void VQParentGate::show(VQPG_ALLOW kind) {
    _allowKind = kind;
    generateQuestion();
    // A closing still under way must not hide the gate again once it is open.
    stopAllActions();
    _contentLayer->stopAllActions();
    _contentLayer->setVisible(true);
    _contentLayer->setScale(0.5f);
    _contentLayer->runAction(eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.0f)));
    runAction(eng::FadeTo::create(0.2f, kGateDimming));
    _opened = true;
    _awaitingAnswer = true;
    _pressTaken = false;
}

bool VQParentGate::takePress() {
    if (!_opened || !_awaitingAnswer || _pressTaken) return false;
    _pressTaken = true;
    return true;
}

void VQParentGate::generateQuestion() {
    const int a = eng::random<int>(1, 50);
    const int b = eng::random<int>(1, 50);
    _rightSum = static_cast<short>(a + b);
    _questionLabel->setString(std::to_string(a) + " + " + std::to_string(b) + " = ?");

    // All six buttons get a wrong number first, then one is overwritten with the sum. Wrong
    // numbers may repeat among themselves but never equal the sum, so exactly one button is right.
    // They share the sum's own range, 2 to 100, so size alone does not give the answer away.
    for (ButtonBase* button : _answerButtons) {
        int wrong = eng::random<int>(2, 100);
        while (wrong == _rightSum) wrong = eng::random<int>(2, 100);
        button->setButtonText(std::to_string(wrong));
    }
    _rightIndex = static_cast<short>(eng::random<int>(1, ANSWERS));
    // _rightIndex counts from 1: for 12 + 30 and index 3, _answerButtons[2] shows 42.
    _answerButtons[static_cast<size_t>(_rightIndex - 1)]->setButtonText(std::to_string(_rightSum));
}

void VQParentGate::checkAnswer(short i) {
    // This must precede hide(), which clears _awaitingAnswer; a repeated call then finds it false
    // and opens nothing.
    if (_awaitingAnswer && i == _rightIndex) allow();
    hide();
}

void VQParentGate::allow() {
    switch (_allowKind) {
        case PG_ALLOW_MORE_APPS:
            VQAdsHome::goToLink();
            break;
        case PG_ALLOW_GROWN_UPS:
            // Only the panel the start screen holds; a gate elsewhere has none to open.
            if (GrownUpsPanel* panel = GrownUpsPanel::getInstance(); panel && panel->getParent()) panel->show();
            break;
        default:
            break;
    }
}

void VQParentGate::hide() {
    _awaitingAnswer = false;
    closeBox(this, _contentLayer, [this] { _opened = false; });
}
