// Actions change a node over time. An action belongs to the node it runs on (the
// ActionManager holds one reference while it runs) and ends exactly on its end value.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Node;

// Base of all actions. The order is startWithTarget, then step until isDone, then stop; after stop
// it can be started again.
class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is cancelled; the target is forgotten.
    virtual void stop();
    virtual void step(float dt) = 0;
    // t in 0..1 (easing may step outside); 1 is exactly the end value.
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // Null before the start and after stop.
    Node* getTarget() const { return _target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    // Not retained, so the node must outlive the run or the action must be stopped first.
    Node* _target = nullptr;
    int _tag = -1;
};

// An action with a known length, which is what Sequence and Spawn accept as children.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }

protected:
    // Stays 0 for instant actions, so containers finish them as soon as their time comes.
    float _duration = 0;
};

// Runs over a span of time; subclasses mostly supply just update and the start values.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Depends on _elapsed, which step advances and update leaves alone, so a child driven by
    // update alone does not report its progress here.
    bool isDone() const override { return _elapsed >= _duration; }
    float getElapsed() const { return _elapsed; }

protected:
    bool initWithDuration(float duration);
    float _elapsed = 0;
};

// Takes effect once, in a single step, and is then done.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return _done; }

protected:
    bool _done = false;
};

// Moves to a fixed position from wherever the node is at the start.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Point _start, _end;
};

// Moves by an offset from where the node is at each start, so repeats add up.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // _start is read from the node at every start; _delta is fixed at creation.
    Point _start, _delta;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _startX = 1, _startY = 1, _endX = 1, _endY = 1;
};

// Turns the short way round to the angle; the node ends exactly on it.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // _delta is the short turn worked out at the start; _end is kept as well so that the final
    // angle is exact.
    float _start = 0, _delta = 0, _end = 0;
};

// Turns by the full angle given, so 720 makes two rounds, unlike RotateTo.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _start = 0, _delta = 0;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t _start = 255, _end = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

// Changes nothing; it only takes up time, for instance between two steps of a Sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

// Calls a function once, unless the action was stopped before.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    void update(float t) override;

protected:
    std::function<void()> _fn;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
};

// Runs its actions one after the other; a call-back at its end runs only if nothing stopped it.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    // Lets callers list the actions without braces; the casts give the list a single element type.
    // Null entries are skipped.
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

protected:
    void advanceTo(float time);
    std::vector<FiniteTimeAction*> _actions;
    // Start time of each child in seconds, parallel to _actions.
    std::vector<float> _starts;
    // The current child; equal to the number of children once all have finished.
    size_t _index = 0;
    // Whether the current child has been started and so needs a stop.
    bool _currentStarted = false;
};

// Runs its actions together; it lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create({first, static_cast<FiniteTimeAction*>(rest)...});
    }
    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;

protected:
    std::vector<FiniteTimeAction*> _actions;
    // Parallel to _actions; true once a child has reached its end and been stopped.
    std::vector<bool> _finished;
};

// Restarts an interval action until it is stopped. It has no duration and is not a
// FiniteTimeAction, so it cannot be put into a Sequence or Spawn.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Empty because step passes the frame time straight to the inner action.
    void update(float) override {}
    bool isDone() const override { return false; }

protected:
    ActionInterval* _inner = nullptr;
};

// Easing wraps an interval action and bends its time; 0 and 1 are kept exactly.
class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    // Retains the inner action and takes over its duration; returns false for null.
    bool initWithAction(ActionInterval* inner);
    // Called only for t strictly between 0 and 1; the result may lie outside that range.
    virtual float ease(float t) const = 0;
    // Retained, and driven through update only, so its own elapsed time stays at 0.
    ActionInterval* _inner = nullptr;
};

// Pulls back a little before it moves forward.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

// Runs past the end a little and comes back to it.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);

protected:
    float ease(float t) const override;
};

} // namespace eng
