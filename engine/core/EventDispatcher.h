// Touch listeners and their delivery. Listeners belong to a node (scene-graph priority: the
// node drawn on top hears first) and go away with it. One-by-one listeners claim touches in
// their began handler; only claimed touches reach their moved/ended/cancelled handlers.
// All-at-once listeners get every touch of an event as one list. One-by-one listeners hear a
// touch before all-at-once ones; a swallowed touch is left out of the all-at-once list.
// Only listeners of nodes in the running scene hear anything, visible or not.
#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Touch.h"

namespace eng {

class Node;

class EventListener : public Ref {
public:
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    Node* getOwner() const { return _owner; }

protected:
    friend class EventDispatcher;
    EventListener() = default;
    Node* _owner = nullptr;
    bool _enabled = true;
    bool _removed = false;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // A claimed touch is not offered to listeners below.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

private:
    friend class EventDispatcher;
    bool _swallow = false;
    std::vector<Touch*> _claimed;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

class EventDispatcher {
public:
    static EventDispatcher* getInstance();

    // Retains the listener; it is removed when the node is cleaned up or destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t listenerCount() const;

    // Platform input: touches by id and location in scene coordinates. Unknown ids on
    // move/end are ignored; a began with an id already down restarts that touch.
    void dispatchTouches(TouchPhase phase, const std::vector<std::pair<int, Point>>& touches);
    // Ends every touch still down as cancelled (the app left the foreground, the scene changed).
    void cancelAllTouches();
    size_t activeTouchCount() const { return _active.size(); }

private:
    std::vector<EventListener*> listenersInPriorityOrder() const;
    void deliver(TouchPhase phase, const std::vector<Touch*>& touches);
    static void offerToOneByOne(const std::vector<EventListener*>& ordered, TouchPhase phase, Touch* touch,
                                Event& event, std::vector<Touch*>& unswallowed);
    static bool claimTouch(EventListenerTouchOneByOne* one, Touch* touch, Event& event);
    static bool followClaimedTouch(EventListenerTouchOneByOne* one, TouchPhase phase, Touch* touch, Event& event);
    static void offerToAllAtOnce(const std::vector<EventListener*>& ordered, TouchPhase phase,
                                 const std::vector<Touch*>& unswallowed, Event& event);
    std::vector<Touch*> startTouches(const std::vector<std::pair<int, Point>>& input);
    std::vector<Touch*> activeTouchesOf(const std::vector<std::pair<int, Point>>& input);
    // Ended touches leave the active ones before their handlers run, and every claim afterwards.
    void forgetTouches(const std::vector<Touch*>& touches);
    void endClaims(const std::vector<Touch*>& touches);
    // Listeners removed while delivering are dropped once delivery is over.
    void purgeRemoved();
    std::vector<EventListener*> _listeners;
    std::map<int, Touch*> _active;
    int _dispatching = 0;
};

} // namespace eng
