/*
 * Changes a node's position, scale, rotation, opacity or visibility over time, and chains, groups,
 * repeats or eases such changes. startWithTarget records the node and the values to start from,
 * step turns frame time into progress, and update writes the result to the node. Sequence, Spawn
 * and the easings drive their children through update, while RepeatForever uses step because it
 * needs the child's elapsed time. stop clears the target, and the loops test for that to notice
 * that a call-back cancelled them. Containers retain their children and release them when
 * destroyed.
 */
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {
// The new action is autoreleased, so whoever keeps it must retain it, as the containers below do.
template <class T>
T* make() {
    auto* action = new T();
    action->autorelease();
    return action;
}

// The end is returned as it is because the formula can round: from 1e8 to 0.1 it would give 0 at t
// = 1.
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
} // namespace

void Action::startWithTarget(Node* target) { _target = target; }
void Action::stop() { _target = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration counts as 0, which finishes on the first step.
    _duration = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Resetting here lets the same action run again, which RepeatForever depends on.
    _elapsed = 0;
}

void ActionInterval::step(float dt) {
    _elapsed += dt;
    // The test avoids dividing by zero, and min keeps a late frame on the end value: 0.6 s into a
    // 0.5 s action gives 1, not 1.2.
    update(_duration > 0 ? std::min(1.0f, _elapsed / _duration) : 1.0f);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    // Set before update, so the action already counts as done while its effect runs.
    _done = true;
    update(1.0f);
}

// --- move, scale, rotate, fade ---

MoveTo* MoveTo::create(float duration, const Point& position) {
    auto* a = make<MoveTo>();
    a->initWithDuration(duration);
    a->_end = position;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getPosition();
}

void MoveTo::update(float t) {
    if (!_target) return;
    _target->setPosition(t == 1.0f ? _end : Point{lerp(_start.x, _end.x, t), lerp(_start.y, _end.y, t)});
}

MoveBy* MoveBy::create(float duration, const Point& delta) {
    auto* a = make<MoveBy>();
    a->initWithDuration(duration);
    a->_delta = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at every start, so a repeated MoveBy continues from where the last round ended.
    _start = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Computed from the start position each time, so rounding errors do not add up over the
    // frames.
    _target->setPosition(t == 1.0f ? _start + _delta : _start + _delta * t);
}

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* a = make<ScaleTo>();
    a->initWithDuration(duration);
    a->_endX = scaleX;
    a->_endY = scaleY;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScale(lerp(_startX, _endX, t), lerp(_startY, _endY, t));
}

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = make<RotateTo>();
    a->initWithDuration(duration);
    a->_end = degrees;
    return a;
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // The short way round: a turn of at most 180 degrees either way.
    float delta = std::fmod(_end - _start, 360.0f);
    // fmod keeps the sign, so delta lies between -360 and 360 here. From 350 to 10 it is -340,
    // which becomes +20: the node turns on through 360 instead of going back.
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    _delta = delta;
}

void RotateTo::update(float t) {
    if (!_target) return;
    // The last step sets the requested angle itself, which can differ from _start + _delta by
    // whole turns: 10 rather than 370 in that example.
    _target->setRotation(t == 1.0f ? _end : _start + _delta * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = make<RotateBy>();
    a->initWithDuration(duration);
    a->_delta = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    if (!_target) return;
    _target->setRotation(_start + (t == 1.0f ? _delta : _delta * t));
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = make<FadeTo>();
    a->initWithDuration(duration);
    a->_end = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    float value = lerp(static_cast<float>(_start), static_cast<float>(_end), t);
    // An easing can push the value outside 0..255, where the cast to uint8_t would wrap around, so
    // it is clamped first.
    _target->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = make<FadeIn>();
    a->initWithDuration(duration);
    // Only the end is fixed; the fade starts from whatever opacity the node has.
    a->_end = 255;
    return a;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = make<FadeOut>();
    a->initWithDuration(duration);
    a->_end = 0;
    return a;
}

DelayTime* DelayTime::create(float duration) {
    auto* a = make<DelayTime>();
    a->initWithDuration(duration);
    return a;
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = make<CallFunc>();
    a->_fn = std::move(fn);
    return a;
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so it is skipped.
    if (_target && _fn) _fn();
}

Show* Show::create() { return make<Show>(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

// --- sequence ---

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* a = make<Sequence>();
    float total = 0;
    for (FiniteTimeAction* child : actions) {
        if (!child) continue;
        child->retain();
        a->_actions.push_back(child);
        // Each child starts where the one before ends: durations 0.5, 0 and 1 give starts 0, 0.5
        // and 0.5 and a total of 1.5.
        a->_starts.push_back(total);
        total += child->getDuration();
    }
    a->initWithDuration(total);
    return a;
}

Sequence::~Sequence() {
    for (auto* child : _actions) child->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _index = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Only the current child can be running: earlier ones were stopped when they finished and
    // later ones have not started.
    if (_currentStarted && _index < _actions.size()) _actions[_index]->stop();
    _currentStarted = false;
    ActionInterval::stop();
}

void Sequence::step(float dt) {
    _elapsed += dt;
    advanceTo(_elapsed);
}

// At the end the stored duration is used, which is the same sum as the last child's end, so that
// child is sure to finish.
void Sequence::update(float t) { advanceTo(t >= 1.0f ? _duration : t * _duration); }

// Finishes every child that ends by `time` in order, then moves the current one. A child may
// stop this sequence (a call-back that stops its node's actions): then nothing more runs.
void Sequence::advanceTo(float time) {
    // A call-back may drop the last other reference to this sequence; this one keeps it alive
    // until the loop is left.
    retain();
    while (_target && _index < _actions.size()) {
        FiniteTimeAction* child = _actions[_index];
        if (!_currentStarted) {
            child->startWithTarget(_target);
            _currentStarted = true;
        }
        float end = _starts[_index] + child->getDuration();
        // One long frame can finish several children. With the starts 0, 0.5 and 0.5 above, time
        // 0.6 ends the first, runs the instant one and puts the third at 0.1.
        if (time >= end) {
            child->update(1.0f);
            // stop() has already stopped this child and reset the state, so neither is done again.
            if (!_target) break;
            child->stop();
            _currentStarted = false;
            ++_index;
        } else {
            float d = child->getDuration();
            child->update(d > 0 ? (time - _starts[_index]) / d : 1.0f);
            break;
        }
    }
    release();
}

// --- spawn ---

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    auto* a = make<Spawn>();
    float longest = 0;
    for (FiniteTimeAction* child : actions) {
        if (!child) continue;
        child->retain();
        a->_actions.push_back(child);
        longest = std::max(longest, child->getDuration());
    }
    a->_finished.assign(a->_actions.size(), false);
    a->initWithDuration(longest);
    return a;
}

Spawn::~Spawn() {
    for (auto* child : _actions) child->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (size_t i = 0; i < _actions.size(); ++i) {
        _actions[i]->startWithTarget(target);
        // Cleared at every start, so that a repeated spawn runs all its children again.
        _finished[i] = false;
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::step(float dt) {
    _elapsed += dt;
    update(_duration > 0 ? std::min(1.0f, _elapsed / _duration) : 1.0f);
}

void Spawn::update(float t) {
    // Held for the same reason as in Sequence::advanceTo.
    retain();
    float time = t >= 1.0f ? _duration : t * _duration;
    for (size_t i = 0; i < _actions.size() && _target; ++i) {
        // A finished child was stopped and must not be updated again while longer ones go on.
        if (_finished[i]) continue;
        FiniteTimeAction* child = _actions[i];
        float d = child->getDuration();
        if (time >= d) {
            child->update(1.0f);
            if (!_target) break;
            child->stop();
            _finished[i] = true;
        } else {
            child->update(time / d);
        }
    }
    release();
}

// --- repeat forever ---

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* a = make<RepeatForever>();
    action->retain();
    a->_inner = action;
    return a;
}

RepeatForever::~RepeatForever() {
    if (_inner) _inner->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    // Stepping the inner action can run a call-back that releases this one.
    retain();
    _inner->step(dt);
    // Carry the time past the end into the next round, so the rhythm does not drift.
    int guard = 0;
    // The guard caps the rounds per step at 1000, so a very short action cannot hold up a long
    // frame.
    while (_target && _inner->isDone() && guard++ < 1000) {
        // With a duration of 0.5 and 0.6 elapsed, 0.1 is carried into the new round.
        float over = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // An action without duration would be done again at once, so it gets one round per step.
        if (_inner->getDuration() <= 0 || over <= 0) break;
        _inner->step(over);
    }
    release();
}

// --- easing ---

bool ActionEase::initWithAction(ActionInterval* inner) {
    if (!inner) return false;
    inner->retain();
    _inner = inner;
    return initWithDuration(inner->getDuration());
}

ActionEase::~ActionEase() {
    if (_inner) _inner->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// The ends bypass the curve, so its rounding cannot make the inner action miss its exact start or
// end.
void ActionEase::update(float t) { _inner->update(t <= 0.0f ? 0.0f : t >= 1.0f ? 1.0f : ease(t)); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* a = make<EaseBackIn>();
    a->initWithAction(action);
    return a;
}

float EaseBackIn::ease(float t) const {
    const float overshoot = 1.70158f;
    // Dips below 0 before it rises: t = 0.5 gives about -0.09, a short move backwards.
    return t * t * ((overshoot + 1) * t - overshoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* a = make<EaseBackOut>();
    a->initWithAction(action);
    return a;
}

float EaseBackOut::ease(float t) const {
    const float overshoot = 1.70158f;
    t -= 1;
    // The mirror image of EaseBackIn: t = 0.5 gives about 1.09, past the end, before it settles on
    // 1.
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

} // namespace eng
