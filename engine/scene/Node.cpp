/*
 * Keeps the scene tree. Placement setters mark a cached matrix stale, adding and reordering mark
 * the child list unsorted, and visit() brings both up to date before a visible node draws. A
 * parent holds one reference on each child, while _parent is a plain back pointer, cleared when
 * the child leaves. onEnter() and onExit() carry the running flag down the tree; it decides
 * whether actions and updates, held by shared managers, run or wait.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <optional>
#include <string_view>
#include <typeinfo>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"

namespace eng {
namespace {
// One counter for all nodes: a higher number means added or reordered later, which settles the
// order among siblings of equal z.
unsigned g_arrival = 0;
constexpr float kPi = 3.14159265358979f;

// A class name of plain identifiers ("4Node", "N3eng5LayerE") read without the demangler,
// whose first run costs a phone milliseconds; nothing for any other shape.
std::optional<std::string> readPlainMangledName(std::string_view mangled) {
    // "N3eng5LayerE" loses its N and E, then "3eng" and "5Layer" are read in turn to give
    // "eng::Layer". A lone "N" fails the test for E, so the size is at least 2 when 2 is taken
    // off.
    const bool nested = !mangled.empty() && mangled.front() == 'N';
    if (nested) {
        if (mangled.back() != 'E') return std::nullopt;
        mangled = mangled.substr(1, mangled.size() - 2);
    }
    std::string name;
    while (!mangled.empty()) {
        size_t length = 0;
        auto [end, ec] = std::from_chars(mangled.data(), mangled.data() + mangled.size(), length);
        const size_t digits = static_cast<size_t>(end - mangled.data());
        // Stops at a part without a leading number (template arguments, for instance), at a zero
        // or overflowing length, and at a length that runs past the end of the text.
        if (ec != std::errc() || length == 0 || digits + length > mangled.size()) return std::nullopt;
        std::string_view part = mangled.substr(digits, length);
        // "_GLOBAL__N_1" is the anonymous namespace, which the demangler spells out.
        if (part.rfind("_GLOBAL_", 0) == 0) return std::nullopt;
        if (!name.empty()) name += "::";
        name += part;
        mangled.remove_prefix(digits + length);
    }
    if (name.empty() || (!nested && name.find("::") != std::string::npos)) return std::nullopt;
    return name;
}
} // namespace

Node::Node() = default;

Node* Node::create() {
    auto* node = new Node();
    return autoreleaseIfBuilt(node, node->init());
}

bool Node::init() { return true; }

Node::~Node() {
    // A node going away takes its actions, update and listeners with it.
    ActionManager::getInstance()->removeAllActionsFromTarget(this);
    Scheduler::getInstance()->unscheduleUpdate(this);
    EventDispatcher::getInstance()->removeEventListenersForTarget(this);
    // A child that someone else still retains outlives this node, so its back pointer is cleared
    // before the reference is given up.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->release();
    }
}

void Node::markTransformDirty() { _transformDirty = true; }

void Node::setPosition(const Point& position) {
    _position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Point& anchor) {
    _anchorPoint = anchor;
    markTransformDirty();
}

Point Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchor = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    // The anchor is a fraction of the size, so a new size moves the anchor point and with it the
    // matrix.
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    _scaleX = sx;
    _scaleY = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformDirty();
}

// With a parent, this also takes a new arrival number: setting even the same z again moves the
// node in front of its siblings of that z.
void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

const AffineTransform& Node::getNodeToParentTransform() const {
    // The reference returned is to the cached member, so its contents change when a later call
    // recomputes it.
    if (!_transformDirty) return _transform;
    // p' = position + R(S(p - anchor)) [+ anchor when the anchor is ignored for placement].
    float rad = -_rotation * kPi / 180.0f; // clockwise for positive degrees
    float c = std::cos(rad), s = std::sin(rad);
    Point ap = getAnchorPointInPoints();
    AffineTransform t;
    t.a = c * _scaleX;
    t.b = s * _scaleX;
    t.c = -s * _scaleY;
    t.d = c * _scaleY;
    // With size 100x40, anchor (0.5, 0.5), position (10, 10), scale 2 and no rotation, ap is (50,
    // 20) and the translation is (-90, -30). With the anchor ignored, origin is (60, 30) and the
    // translation (-40, -10); at scale 1 it would be (10, 10), the position itself.
    Point origin = _ignoreAnchor ? _position + ap : _position;
    t.tx = origin.x - (t.a * ap.x + t.c * ap.y);
    t.ty = origin.y - (t.b * ap.x + t.d * ap.y);
    _transform = t;
    _transformDirty = false;
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each parent's matrix goes on the left, so a point passes through the node's own transform
    // first and the root's last. The product is not cached: each call walks up to the root.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverted(); }

Point Node::convertToNodeSpace(const Point& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Point Node::convertToWorldSpace(const Point& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, _contentSize.width, _contentSize.height});
}

// The shorter forms fill in the z and tag the child already has and end in the three-argument
// form, which does the work. The null tests are needed because the child is read before that form
// can reject it.
void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) { addChild(child, localZOrder, child ? child->_tag : INVALID_TAG); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this) return;
    if (child->_parent) {
        // A node has one parent: quietly keeping the first one would leave the caller holding
        // a node that dies with someone else's scene.
        warn("Node::addChild: a %s already belongs to a %s; not added to this %s", child->getTypeName().c_str(),
             child->_parent->getTypeName().c_str(), getTypeName().c_str());
        // Stops a build that has asserts on; with NDEBUG the add is refused with only the warning,
        // and the child stays with its first parent.
        assert(!"addChild of a node that already has a parent");
        return;
    }
    child->retain();
    child->_parent = this;
    child->_localZOrder = localZOrder;
    child->_tag = tag;
    child->_orderOfArrival = ++g_arrival;
    _children.push_back(child);
    _reorderDirty = true;
    // Comes last, so that the child's onEnter() finds its parent, z and tag in place. Under a
    // parent that is not running, the child waits for the parent's own onEnter().
    if (_running) child->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    // The first match in the list's current order wins, and sorting can change that order when
    // tags repeat. INVALID_TAG finds the first child without a tag.
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    // The new number puts the child after its siblings of the same z; the sort itself waits for
    // the next visit or sortAllChildren().
    child->_orderOfArrival = ++g_arrival;
    _reorderDirty = true;
}

void Node::sortChildrenIfNeeded() {
    if (!_reorderDirty) return;
    std::stable_sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderDirty = false;
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    // onExit() and cleanup() run while the child still has its parent. The release comes last
    // because it may destroy the child.
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    child->_parent = nullptr;
    _children.erase(it);
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // The list is emptied before any callback runs, so a child added from an onExit() goes into
    // the new list and stays.
    children.swap(_children);
    for (Node* child : children) {
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::onEnter() {
    _running = true;
    resume();
    // Children may be added or removed by their own onEnter; walk a copy.
    std::vector<Node*> children = _children;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        // An earlier sibling's onEnter() may have removed this child, or removed and added it
        // again, in which case addChild() has already entered it. The reference taken above keeps
        // it alive for this test.
        if (child->_parent == this && !child->_running) child->onEnter();
        child->release();
    }
}

void Node::onExit() {
    _running = false;
    // Only pauses: without a cleanup(), actions and the update stay registered and go on when the
    // node enters again.
    pause();
    std::vector<Node*> children = _children;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this && child->_running) child->onExit();
        child->release();
    }
}

void Node::cleanup() {
    ActionManager::getInstance()->removeAllActionsFromTarget(this);
    Scheduler::getInstance()->unscheduleUpdate(this);
    EventDispatcher::getInstance()->removeEventListenersForTarget(this);
    // Goes through the whole subtree but detaches nothing and leaves the running flags alone.
    for (Node* child : _children) child->cleanup();
}

void Node::scheduleUpdate() {
    Scheduler::getInstance()->scheduleUpdate(this);
    // An update scheduled before the node enters is held back here, and the resume() in onEnter()
    // starts it.
    if (!_running) Scheduler::getInstance()->pauseTarget(this);
}

void Node::unscheduleUpdate() { Scheduler::getInstance()->unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return Scheduler::getInstance()->isScheduled(this); }

void Node::update(float) {}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument adds the action paused when the node is not running; onEnter() resumes it.
    ActionManager::getInstance()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { ActionManager::getInstance()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { ActionManager::getInstance()->removeAction(action); }

void Node::stopActionByTag(int tag) { ActionManager::getInstance()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return ActionManager::getInstance()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const {
    return ActionManager::getInstance()->getNumberOfRunningActionsInTarget(this);
}

void Node::pause() {
    ActionManager::getInstance()->pauseTarget(this);
    Scheduler::getInstance()->pauseTarget(this);
}

void Node::resume() {
    ActionManager::getInstance()->resumeTarget(this);
    Scheduler::getInstance()->resumeTarget(this);
}

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!_visible) return;
    AffineTransform world = parentToWorld * getNodeToParentTransform();
    sortChildrenIfNeeded();
    size_t i = 0;
    // Relies on the sort just above: the loop stops at the first child with z 0 or more, and the
    // loop after draw() goes on from the same index. Children at -1, 0 and 2 give -1, this node,
    // 0, 2.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(renderer, world);
    draw(renderer, world);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, world);
}

void Node::draw(Renderer&, const AffineTransform&) {}

std::string Node::getTypeName() const {
    const char* mangled = typeid(*this).name();
    std::string name;
    if (auto plain = readPlainMangledName(mangled)) {
        name = std::move(*plain);
    } else {
        int status = 0;
        char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
        name = (status == 0 && demangled) ? demangled : mangled;
        // The demangler allocates its result with malloc, so it is freed here once copied; free()
        // accepts the null of a failed call.
        std::free(demangled);
    }
    if (name.rfind("eng::", 0) == 0) name.erase(0, 5);
    return name;
}

} // namespace eng
