/*
 * Shows the result of a game on a card over a dimmed screen, counting both scores up and then
 * celebrating the higher side, or both on a tie. The box itself is the dimming layer, and the
 * card's parts are children of _content, so the two fade and scale apart. init() builds everything
 * unseen and fails if a part cannot be created. show() stores the scores and starts two action
 * chains, one of which switches update() on; update() counts, switches itself off and starts the
 * winners' movements.
 */
#include "gameover/GameOverBox.h"

#include <string>

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "sound/VQSoundManager.h"
#include "ui/VQColorManager.h"

namespace {

const char* const kBoxFrame = "9slicebg.png";
const char* const kScoreFont = "pj.fnt";
// Opacity runs to 255, so the screen behind is dimmed to about half. The same value is the target
// of the fade in show().
constexpr uint8_t kDimOpacity = 125;
constexpr uint8_t kPanelOpacity = 250;
// The card's insects stand 20 units apart with 20 units above them to the card's edge: at
// their table size their legs and wings would tangle and stick out, so they are drawn smaller.
constexpr float kCardAntScale = 0.55f;
constexpr float kCardLadybugScale = 0.44f;

// The helpers here share one contract: nullptr means nothing was added to the parent, and the
// build methods turn that into a failed init().
eng::Sprite* addSprite(eng::Node* parent, const char* frame, eng::Point at, int z) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

eng::Scale9Sprite* addPanel(eng::Node* parent, eng::Size size, eng::Point at, int z, VQColor color) {
    eng::Scale9Sprite* panel = eng::Scale9Sprite::createWithSpriteFrameName(kBoxFrame);
    if (!panel) return nullptr;
    // Sized by content size, not by scale, so the frame's corners keep their shape while its
    // middle stretches.
    panel->setContentSize(size);
    panel->setPosition(at);
    panel->setColor(VQColorManager::getColor3B(color));
    panel->setOpacity(kPanelOpacity);
    parent->addChild(panel, z);
    return panel;
}

eng::Label* addLabel(eng::Node* parent, const char* text, eng::Point at) {
    eng::Label* label = eng::Label::createWithBMFont(kScoreFont, text, eng::TextHAlignment::LEFT, 0);
    if (!label) return nullptr;
    label->setPosition(at);
    parent->addChild(label, 15);
    return label;
}

// Facing down the screen, standing still.
void standFacingDown(TowerDefenseAttacker* insect) {
    // The heading is worked out from where the insect stands, so it must have its position first.
    // The target lies 100 below and 1 to the left, nearly straight down.
    const eng::Point at = insect->getPosition();
    insect->stearOn(at, at + eng::Point{-1, -100});
    // Keeps the insect from walking off the card; friendsWin() lets the ants go again.
    insect->pauseUpdate();
}

template <class Insect>
Insect* addInsect(eng::Node* parent, eng::Point at, int z, float scale) {
    Insect* insect = Insect::create();
    if (!insect) return nullptr;
    insect->setPosition(at);
    insect->setScale(scale);
    parent->addChild(insect, z);
    standFacingDown(insect);
    return insect;
}

ButtonRound* addButton(eng::Node* parent, BUTTON_ROUND_TYPE type, eng::Point at) {
    ButtonRound* button = ButtonRound::createWithType(type);
    if (!button) return nullptr;
    button->setPosition(at);
    parent->addChild(button, 50);
    return button;
}

WinConfetti* addConfetti(eng::Node* parent, eng::Point at) {
    WinConfetti* confetti = WinConfetti::create();
    if (!confetti) return nullptr;
    confetti->setPosition(at);
    parent->addChild(confetti, 100);
    return confetti;
}

// Between p and p + lift, forever; `upFirst` chooses which way it sets off.
void bob(eng::Node* node, eng::Point lift, bool upFirst) {
    // The resting point is read once, here, so the node must stand at rest when this is called.
    // With `upFirst` false the first move leads to where the node already is: it waits 0.5 s and
    // then rises, half a cycle behind a node that set off upwards.
    const eng::Point p = node->getPosition();
    eng::MoveTo* up = eng::MoveTo::create(0.5f, p + lift);
    eng::MoveTo* down = eng::MoveTo::create(0.5f, p);
    node->runAction(
        eng::RepeatForever::create(upFirst ? eng::Sequence::create(up, down) : eng::Sequence::create(down, up)));
}

} // namespace

bool GameOverBox::init() {
    if (!LayerColor::initWithColor({0, 0, 0, kDimOpacity})) return false;
    // Overrides the opacity just given, so the box starts fully transparent and show() has
    // something to fade in.
    setOpacity(0);
    setPosition(0, 0);
    _visibleSize = eng::Director::getInstance()->getVisibleSize();

    _content = eng::Layer::create();
    if (!_content) return false;
    _content->setPosition(0, 0);
    _content->setVisible(false);
    addChild(_content, 10);

    const eng::Point middle{_visibleSize.width / 2, _visibleSize.height / 2};
    // Stops at the first part that fails, so later parts are not built then.
    return buildPanel(middle) && buildGuests(middle) && buildFriends(middle) && buildScores(middle);
}

bool GameOverBox::buildPanel(eng::Point middle) {
    // The outer panel is 7 larger each way and lies one step behind, which leaves a rim of 3.5
    // around the green one.
    _panelOuter = addPanel(_content, {277, 187}, middle, 9, COLOR_PANEL);
    _panelInner = addPanel(_content, {270, 180}, middle, 10, COLOR_GREEN);
    if (!_panelOuter || !_panelInner) return false;
    // The inner panel is 180 high, so 90 below the middle is its lower edge, and the buttons sit
    // across it.
    _buttonHome = addButton(_content, BUTTON_ROUND_HOME, middle + eng::Point{-50, -90});
    _buttonRestart = addButton(_content, BUTTON_ROUND_RESTART, middle + eng::Point{50, -90});
    return _buttonHome && _buttonRestart;
}

// The guests: two big feet, then two small ones, left of centre.
bool GameOverBox::buildGuests(eng::Point middle) {
    // From the middle the feet stand at x -100, -70, -40 and -25, the small pair 10 higher than
    // the big one.
    const eng::Point foot0 = middle + eng::Point{-100, 70};
    const eng::Point feetAt[4] = {foot0, foot0 + eng::Point{30, 0}, foot0 + eng::Point{60, 10},
                                  foot0 + eng::Point{75, 10}};
    for (size_t i = 0; i < 2; ++i) {
        _feet0[i] = addSprite(_content, "win_foot_0.png", feetAt[i], 31);
        // Shadows lie at z 30, one below the feet, and are not moved by peepsWin(): the feet bob
        // above shadows that stay put.
        _feet0Shadows[i] = addSprite(_content, "win_foot_0_shadow.png", feetAt[i] + eng::Point{0, -15}, 30);
    }
    for (size_t i = 0; i < 2; ++i) {
        _feet1[i] = addSprite(_content, "win_foot_1.png", feetAt[2 + i], 31);
        _feet1Shadows[i] = addSprite(_content, "win_foot_1_shadow.png", feetAt[2 + i] + eng::Point{0, -10}, 30);
    }
    for (size_t i = 0; i < 2; ++i) {
        if (!_feet0[i] || !_feet0Shadows[i] || !_feet1[i] || !_feet1Shadows[i]) return false;
    }
    return true;
}

// The Friends: two ants with a ladybug beside each, right of centre.
bool GameOverBox::buildFriends(eng::Point middle) {
    // Ants stand at x +50 and +70, ladybugs outside them at +25 and +95 and 10 higher.
    const eng::Point ant0 = middle + eng::Point{50, 70};
    const eng::Point antsAt[2] = {ant0, ant0 + eng::Point{20, 0}};
    for (size_t i = 0; i < 2; ++i) {
        _winAnts[i] = addInsect<Ant>(_content, antsAt[i], 30, kCardAntScale);
        if (!_winAnts[i]) return false;
    }
    _winLadybugs[0] = addInsect<Ladybug>(_content, antsAt[0] + eng::Point{-25, 10}, 31, kCardLadybugScale);
    _winLadybugs[1] = addInsect<Ladybug>(_content, antsAt[1] + eng::Point{25, 10}, 31, kCardLadybugScale);
    return _winLadybugs[0] && _winLadybugs[1];
}

// The two counts with a colon between, and a confetti shower beside each.
bool GameOverBox::buildScores(eng::Point middle) {
    _labelPeeps = addLabel(_content, "0", middle + eng::Point{-50, -10});
    _labelFriends = addLabel(_content, "0", middle + eng::Point{50, -10});
    _labelColon = addLabel(_content, ":", middle + eng::Point{0, -5});
    // Must come before the confetti, whose positions are read from the labels.
    if (!_labelPeeps || !_labelFriends || !_labelColon) return false;
    _confettiPeeps = addConfetti(_content, _labelPeeps->getPosition() + eng::Point{-25, 0});
    _confettiFriends = addConfetti(_content, _labelFriends->getPosition() + eng::Point{25, 0});
    return _confettiPeeps && _confettiFriends;
}

void GameOverBox::show(int peeps, int friends) {
    // Ends a hide() still under way; otherwise its last steps could hide the card again after this
    // call.
    stopAllActions();
    _content->stopAllActions();
    _scorePeeps = peeps;
    _scoreFriends = friends;
    // Counting starts 0.7 s after the call, when the card has had 0.5 s at full size with its
    // starting counts.
    runAction(eng::Sequence::create(eng::FadeTo::create(0.2f, kDimOpacity), eng::DelayTime::create(0.5f),
                                    eng::CallFunc::create([this] { scheduleUpdate(); })));
    // The card is made visible before it scales, and _opened turns true only when the scaling is
    // done.
    _content->runAction(eng::Sequence::create(eng::Show::create(),
                                              eng::EaseBackOut::create(eng::ScaleTo::create(0.2f, 1.0f)),
                                              eng::CallFunc::create([this] { _opened = true; })));
}

void GameOverBox::hide() {
    stopAllActions();
    _content->stopAllActions();
    // The dimming waits 0.2 s while the card shrinks and then fades for 0.2 s, so closing takes
    // 0.4 s in all.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.2f), eng::FadeTo::create(0.2f, 0)));
    _content->runAction(eng::Sequence::create(eng::EaseBackIn::create(eng::ScaleTo::create(0.2f, 0.5f)),
                                              eng::Hide::create(), eng::CallFunc::create([this] { _opened = false; })));
}

void GameOverBox::update(float) {
    // One step per frame for each side, whatever the frame time. For 3 to 5 the labels read 3 and
    // 3 after three frames and 3 and 5 after five, and only then does the win begin.
    if (_shownFriends < _scoreFriends) ++_shownFriends;
    if (_shownPeeps < _scorePeeps) ++_shownPeeps;
    _labelPeeps->setString(std::to_string(_shownPeeps));
    _labelFriends->setString(std::to_string(_shownFriends));
    if (_shownPeeps != _scorePeeps || _shownFriends != _scoreFriends) return;

    // Without this the next frame would come through here again and start the sound and the
    // endless movements once more.
    unscheduleUpdate();
    VQSoundManager::getInstance()->playSoundFX(SFX_WIN);
    if (_shownPeeps > _shownFriends) {
        peepsWin();
        _confettiPeeps->start();
    } else if (_shownFriends > _shownPeeps) {
        friendsWin();
        _confettiFriends->start();
    } else {
        // A tie, 0 to 0 included, celebrates both sides.
        peepsWin();
        friendsWin();
        _confettiPeeps->start();
        _confettiFriends->start();
    }
}

void GameOverBox::peepsWin() {
    // In each pair one foot rises while the other comes down, as if stepping; the small feet lift
    // 7 instead of 15.
    bob(_feet0[0], {0, 15}, true);
    bob(_feet0[1], {0, 15}, false);
    bob(_feet1[0], {0, 7}, true);
    bob(_feet1[1], {0, 7}, false);
}

void GameOverBox::friendsWin() {
    for (int i = 0; i < 2; ++i) {
        Ladybug* ladybug = _winLadybugs[i];
        const float x = ladybug->getPositionX();
        const float y0 = _winAnts[i]->getPositionY();
        // Built 10 above its ant, the ladybug first sinks to 2 above and then climbs back, a cycle
        // of 2 s with x unchanged. Its own update stays paused, so this action alone moves it.
        ladybug->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::MoveTo::create(1.0f, {x, y0 + 2}), eng::MoveTo::create(1.0f, {x, y0 + 10}))));
    }
    // Undoes the pause from standFacingDown(), for the ants only.
    for (Ant* ant : _winAnts) ant->runUpdate();
}
