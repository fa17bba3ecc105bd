/*
 * Turns platform touches into calls on listeners. dispatchTouches maps identifiers to the Touch
 * objects kept in _active, and deliver offers these to listeners ranked by the drawing order of
 * their nodes. A claim made when a touch goes down decides which one-by-one listeners hear its
 * later phases. Handlers may remove listeners or dispatch again, so a removal during delivery only
 * marks the listener; _dispatching counts nested deliveries, and the outermost one drops what was
 * marked.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace eng {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    // The caller holds no reference of its own: unless the listener is added or retained, the next
    // drain of the pool frees it.
    listener->autorelease();
    return listener;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    auto* listener = new EventListenerTouchAllAtOnce();
    listener->autorelease();
    return listener;
}

namespace {
using Ranks = std::unordered_map<const Node*, size_t>;

// Numbers the nodes in drawing order: children below 0, the node, the other children.
void rankInDrawingOrder(Node* node, Ranks& ranks, size_t& next) {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    // This relies on the sort above having put negative orders first. A node with childless
    // children at -1, 0 and 2 gives them ranks 0, 2 and 3 and takes rank 1 itself.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) rankInDrawingOrder(children[i], ranks, next);
    ranks[node] = next++;
    for (; i < children.size(); ++i) rankInDrawingOrder(children[i], ranks, next);
}

template <class Fn, class... Args>
void callCopy(const Fn& fn, Args&&... args) {
    // A handler may replace itself or remove its listener while it runs.
    if (!fn) return;
    Fn copy = fn;
    copy(std::forward<Args>(args)...);
}
} // namespace

EventDispatcher* EventDispatcher::getInstance() {
    // Never destroyed: nothing it holds is torn down at exit after what it depends on.
    static auto* instance = new EventDispatcher();
    return instance;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    // The search of the list is needed besides the owner: a listener removed during a delivery has
    // no owner any more, but stays in the list until the purge. Adding it again before then is
    // refused.
    if (listener->_owner || std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) {
        warn("EventDispatcher: a listener can be added only once");
        return;
    }
    listener->retain();
    listener->_owner = node;
    listener->_removed = false;
    _listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find(_listeners.begin(), _listeners.end(), listener);
    // An unknown pointer is only compared, never followed. A listener already marked is left
    // alone, or its reference would be given back twice.
    if (it == _listeners.end() || listener->_removed) return;
    listener->_removed = true;
    listener->_owner = nullptr;
    // During a delivery the entry and its reference stay; purgeRemoved gives them up later.
    if (_dispatching == 0) {
        _listeners.erase(it);
        listener->release();
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    // Collected first, because removeEventListener may erase from _listeners and would upset a
    // loop over it.
    std::vector<EventListener*> owned;
    for (EventListener* l : _listeners)
        if (l->_owner == node && !l->_removed) owned.push_back(l);
    for (EventListener* l : owned) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all = _listeners;
    for (EventListener* l : all) removeEventListener(l);
}

size_t EventDispatcher::listenerCount() const {
    return static_cast<size_t>(
        std::count_if(_listeners.begin(), _listeners.end(), [](const EventListener* l) { return !l->_removed; }));
}

std::vector<EventListener*> EventDispatcher::listenersInPriorityOrder() const {
    std::vector<EventListener*> ordered;
    Scene* scene = Director::getInstance()->getRunningScene();
    // With no running scene touches are still tracked, but nobody hears them.
    if (!scene) return ordered;
    Ranks ranks;
    size_t next = 0;
    rankInDrawingOrder(scene, ranks, next);
    std::vector<std::pair<size_t, EventListener*>> ranked;
    for (EventListener* l : _listeners) {
        if (l->_removed || !l->_owner || !l->_owner->isRunning()) continue;
        auto it = ranks.find(l->_owner);
        // An owner that was not reached from the running scene has no rank, and its listener is
        // left out.
        if (it != ranks.end()) ranked.emplace_back(it->second, l);
    }
    // Topmost first; listeners of one node in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [rank, l] : ranked) ordered.push_back(l);
    return ordered;
}

void EventDispatcher::deliver(TouchPhase phase, const std::vector<Touch*>& touches) {
    // The order is settled once, before any handler runs, so a listener added by a handler first
    // hears the next delivery. The extra references keep the ordered listeners alive whatever the
    // handlers remove.
    std::vector<EventListener*> ordered = listenersInPriorityOrder();
    for (EventListener* l : ordered) l->retain();
    ++_dispatching;

    Event event;
    // A copy, so that swallowed touches can be taken out while the loop walks the full list.
    std::vector<Touch*> unswallowed = touches;
    for (Touch* touch : touches) {
        offerToOneByOne(ordered, phase, touch, event, unswallowed);
        // One Event serves the whole delivery: stopping it during the first touch also withholds
        // the remaining touches and the all-at-once call.
        if (event.isStopped()) break;
    }
    if (!event.isStopped() && !unswallowed.empty()) offerToAllAtOnce(ordered, phase, unswallowed, event);

    --_dispatching;
    for (EventListener* l : ordered) l->release();
    if (_dispatching == 0) purgeRemoved();
}

// One touch to the one-by-one listeners, topmost first, until one swallows it or the event stops.
void EventDispatcher::offerToOneByOne(const std::vector<EventListener*>& ordered, TouchPhase phase, Touch* touch,
                                      Event& event, std::vector<Touch*>& unswallowed) {
    for (EventListener* l : ordered) {
        auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l);
        // Tested for each listener in turn, since a handler that ran just before may have removed
        // or disabled this one.
        if (!one || one->_removed || !one->_enabled) continue;
        const bool claimed =
            phase == TouchPhase::Began ? claimTouch(one, touch, event) : followClaimedTouch(one, phase, touch, event);
        if (event.isStopped()) return;
        // A claim without swallowing lets the touch go on down, so several listeners can claim it.
        // If touches A and B go down and A is swallowed, the all-at-once listeners get only B. The
        // same holds for later phases, where a claimed touch again stops here.
        if (claimed && one->_swallow) {
            unswallowed.erase(std::find(unswallowed.begin(), unswallowed.end(), touch));
            return;
        }
    }
}

// A touch going down: the listener claims it when its began handler says so.
bool EventDispatcher::claimTouch(EventListenerTouchOneByOne* one, Touch* touch, Event& event) {
    bool claimed = false;
    // Without a began handler nothing is claimed, so the listener's other handlers stay silent.
    if (one->onTouchBegan) {
        // Called through a copy, as in callCopy, but here the answer is needed.
        auto began = one->onTouchBegan;
        claimed = began(touch, &event);
    }
    if (claimed) one->_claimed.push_back(touch);
    return claimed;
}

// A touch moving or lifting goes only to the listeners that claimed it; lifting ends the claim.
bool EventDispatcher::followClaimedTouch(EventListenerTouchOneByOne* one, TouchPhase phase, Touch* touch,
                                         Event& event) {
    auto it = std::find(one->_claimed.begin(), one->_claimed.end(), touch);
    if (it == one->_claimed.end()) return false;
    // Erased before the handler runs: a handler that dispatches again may change _claimed and
    // leave the iterator stale.
    if (phase != TouchPhase::Moved) one->_claimed.erase(it);
    const auto& handler = phase == TouchPhase::Moved   ? one->onTouchMoved
                          : phase == TouchPhase::Ended ? one->onTouchEnded
                                                       : one->onTouchCancelled;
    callCopy(handler, touch, &event);
    // True even when no handler is set, so a swallowing listener still hides the touch from those
    // below.
    return true;
}

void EventDispatcher::offerToAllAtOnce(const std::vector<EventListener*>& ordered, TouchPhase phase,
                                       const std::vector<Touch*>& unswallowed, Event& event) {
    // There are no claims here: a listener can hear a touch move or end without having heard it
    // begin.
    for (EventListener* l : ordered) {
        auto* all = dynamic_cast<EventListenerTouchAllAtOnce*>(l);
        if (!all || all->_removed || !all->_enabled) continue;
        const auto& handler = phase == TouchPhase::Began   ? all->onTouchesBegan
                              : phase == TouchPhase::Moved ? all->onTouchesMoved
                              : phase == TouchPhase::Ended ? all->onTouchesEnded
                                                           : all->onTouchesCancelled;
        callCopy(handler, unswallowed, &event);
        if (event.isStopped()) return;
    }
}

void EventDispatcher::purgeRemoved() {
    std::vector<EventListener*> removed;
    // The partition keeps the order of adding, which decides between listeners of one node.
    auto keep = std::stable_partition(_listeners.begin(), _listeners.end(),
                                      [](const EventListener* l) { return !l->_removed; });
    removed.assign(keep, _listeners.end());
    _listeners.erase(keep, _listeners.end());
    // Released only when the list is complete again, since destroying a listener also destroys
    // what its handlers captured.
    for (EventListener* l : removed) l->release();
}

void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<std::pair<int, Point>>& input) {
    std::vector<Touch*> touches = phase == TouchPhase::Began ? startTouches(input) : activeTouchesOf(input);
    if (touches.empty()) return;

    // forgetTouches gives up the reference of _active before the handlers run; this one keeps the
    // touches valid until the end.
    for (Touch* t : touches) t->retain();
    const bool ending = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;
    // Gone before the handlers run, so a handler that cancels everything does not repeat it.
    if (ending) forgetTouches(touches);
    deliver(phase, touches);
    // Claims must last through deliver, which uses them to route the ending. What is left belongs
    // to listeners that were disabled or cut off by a stopped event, and a stale pointer could
    // match a later touch at the same address.
    if (ending) endClaims(touches);
    for (Touch* t : touches) t->release();
}

// New touches for the identifiers going down; one still down under the same identifier is
// cancelled first.
std::vector<Touch*> EventDispatcher::startTouches(const std::vector<std::pair<int, Point>>& input) {
    std::vector<Touch*> touches;
    for (const auto& [id, location] : input) {
        auto old = _active.find(id);
        // The nested dispatch also takes the old touch out of _active and releases it, so the
        // entry is free when the new touch is stored.
        if (old != _active.end()) dispatchTouches(TouchPhase::Cancelled, {{id, old->second->getLocation()}});
        Touch* touch = Touch::create(id, location);
        // The reference held by _active, given back in forgetTouches.
        touch->retain();
        _active[id] = touch;
        touches.push_back(touch);
    }
    return touches;
}

// The touches down under the given identifiers, each once, moved to its new location; unknown
// identifiers are left out.
std::vector<Touch*> EventDispatcher::activeTouchesOf(const std::vector<std::pair<int, Point>>& input) {
    std::vector<Touch*> touches;
    for (const auto& [id, location] : input) {
        auto it = _active.find(id);
        if (it == _active.end()) continue;
        Touch* touch = it->second;
        // The first location given for an identifier counts: (5, 5) and then (9, 9) for identifier
        // 1 leaves it at (5, 5).
        if (std::find(touches.begin(), touches.end(), touch) != touches.end()) continue;
        if (!(touch->getLocation() == location)) touch->setLocation(location);
        touches.push_back(touch);
    }
    return touches;
}

void EventDispatcher::forgetTouches(const std::vector<Touch*>& touches) {
    for (Touch* t : touches) {
        auto it = _active.find(t->getId());
        // The pointer is compared too, because the identifier may already stand for a newer touch.
        if (it != _active.end() && it->second == t) {
            _active.erase(it);
            t->release();
        }
    }
}

void EventDispatcher::endClaims(const std::vector<Touch*>& touches) {
    for (EventListener* l : _listeners) {
        auto* one = dynamic_cast<EventListenerTouchOneByOne*>(l);
        if (!one) continue;
        for (Touch* t : touches) std::erase(one->_claimed, t);
    }
}

void EventDispatcher::cancelAllTouches() {
    // Copied first, since the dispatch erases from _active. A handler that calls this again finds
    // those touches gone, which ends the recursion.
    std::vector<std::pair<int, Point>> down;
    for (const auto& [id, touch] : _active) down.emplace_back(id, touch->getLocation());
    if (!down.empty()) dispatchTouches(TouchPhase::Cancelled, down);
}

} // namespace eng
