/*
 * Checks the scene node's geometry, drawing order, ownership and life cycle by building small
 * trees by hand, with no running scene around them. Drawing is observed through Probe, which
 * writes its tag into a list the test owns, and destruction through a counter the test passes in.
 * Nodes come from create() already autoreleased, so a raw pointer stays good until the pool
 * drains, unless a parent or retain() holds the node longer. Tests about lifetime drain the pool
 * themselves; for the others the fixture does it after the body ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

using namespace eng;

// Classes outside the anonymous namespace, as the game's are, for their type names.
namespace type_names {
// One class for each shape of name: nested, templated, in an unnamed namespace, and global.
// TypeNameReadsEveryShapeOfClassName spells out these scopes as text, so renaming or moving a
// class means changing its expected string.
struct Outer {
    struct Inner : Node {};
};
template <class T>
struct Holder : Node {};
namespace {
struct Hidden : Node {};
} // namespace
} // namespace type_names
struct GlobalNode : Node {};

namespace {

// The tolerance absorbs float rounding from rotation. A mismatch is reported at a line in this
// helper, so the values in the message have to tell which call failed.
void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

// A node that writes its tag into a list when drawn and counts its destruction.
class Probe : public Node {
public:
    // A counter passed as destroyed must outlive the probe. TearDown drains after the test's
    // locals are gone, so a test that passes one has to see its probes destroyed before it
    // returns.
    static Probe* create(std::vector<int>* drawn, int* destroyed = nullptr) {
        auto* p = new Probe();
        p->_drawn = drawn;
        p->_destroyed = destroyed;
        p->autorelease();
        return p;
    }
    ~Probe() override {
        if (_destroyed) ++*_destroyed;
    }
    void draw(Renderer&, const AffineTransform&) override {
        if (_drawn) _drawn->push_back(getTag());
    }
    void onEnter() override {
        Node::onEnter();
        ++entered;
    }
    void onExit() override {
        Node::onExit();
        ++exited;
    }
    int entered = 0, exited = 0;

private:
    // Both are borrowed from the test, and null turns that record off.
    std::vector<int>* _drawn = nullptr;
    int* _destroyed = nullptr;
};

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

TEST_F(NodeTest, PlacementByAnchorAndIgnoredAnchor) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setPosition(200, 100);
    expectRect(n->getBoundingBox(), 200, 100, 100, 50); // Node's anchor is (0, 0)

    // The anchor is now half of 100 x 50, that is (50, 25), and it lands on the position: 200 - 50
    // = 150 and 100 - 25 = 75.
    n->setAnchorPoint({0.5f, 0.5f});
    expectRect(n->getBoundingBox(), 150, 75, 100, 50);

    n->setIgnoreAnchorPointForPosition(true); // placed by its origin again
    expectRect(n->getBoundingBox(), 200, 100, 100, 50);

    // With its origin at (200, 100) the anchor lies at (250, 125) and stays there while the size
    // doubles, so the box starts at 250 - 100 = 150 and 125 - 50 = 75.
    n->setScale(2.0f); // but it scales about its anchor
    expectRect(n->getBoundingBox(), 150, 75, 200, 100);
}

TEST_F(NodeTest, LayersArePlacedByTheirOrigin) {
    Layer* layer = Layer::create();
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(layer->getAnchorPoint(), (Point{0.5f, 0.5f}));
    layer->setPosition(10, 20);
    EXPECT_NEAR(layer->getBoundingBox().origin.x, 10, 1e-4);
    EXPECT_NEAR(layer->getBoundingBox().origin.y, 20, 1e-4);
}

TEST_F(NodeTest, BoundingBoxUnderRotationAndScale) {
    Node* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(0, 0);
    n->setRotation(90);
    expectRect(n->getBoundingBox(), -25, -50, 50, 100);
    n->setRotation(45);
    // At 45 degrees both extents are (w + h) * cos 45, here 150 / 1.414 = 106.07, centred on the
    // anchor at (0, 0).
    float side = (100 + 50) / std::sqrt(2.0f);
    expectRect(n->getBoundingBox(), -side / 2, -side / 2, side, side);
    n->setRotation(0);
    // The negative scale swaps the top and bottom corners, so the box has to be taken from the
    // smallest and largest corner for its height to stay +50.
    n->setScale(2.0f, -1.0f); // a mirrored node still has a proper box
    expectRect(n->getBoundingBox(), -100, -25, 200, 50);
}

TEST_F(NodeTest, PositiveRotationTurnsClockwise) {
    Node* n = Node::create();
    n->setRotation(90);
    Point p = n->convertToWorldSpace({1, 0}); // +x turns to -y when clockwise
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
}

TEST_F(NodeTest, SceneAndNodeSpaceConversionsRoundTrip) {
    Node* root = Node::create();
    Node* parent = Node::create();
    Node* child = Node::create();
    root->addChild(parent);
    parent->addChild(child);
    parent->setPosition(100, 50);
    parent->setRotation(30);
    // Uneven scale above a rotated child skews the child's axes, so the way back needs a true
    // inverse of the whole transform, not just the opposite angle and scale.
    parent->setScale(1.5f, 0.5f);
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 5);
    child->setRotation(-70);

    // The last point lies outside the 20 x 10 box: conversion does not clamp to the node's size.
    for (Point local : {Point{0, 0}, Point{20, 10}, Point{-3, 7}}) {
        Point world = child->convertToWorldSpace(local);
        Point back = child->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, local.x, 1e-3);
        EXPECT_NEAR(back.y, local.y, 1e-3);
    }
    // The anchor of the child sits at its position in the parent.
    Point anchorWorld = child->convertToWorldSpace({10, 5});
    // The equal numbers mean different things: (10, 5) above is half the child's size in its own
    // space, while here it is the child's position in the parent.
    Point inParent = parent->convertToNodeSpace(anchorWorld);
    EXPECT_NEAR(inParent.x, 10, 1e-3);
    EXPECT_NEAR(inParent.y, 5, 1e-3);
    // A hit test is "the child's box contains the point in the parent's space".
    EXPECT_TRUE(child->getBoundingBox().containsPoint(parent->convertToNodeSpace(anchorWorld)));
}

TEST_F(NodeTest, ChildrenDrawInZOrderThenOrderOfAdding) {
    std::vector<int> drawn;
    Node* root = Probe::create(&drawn);
    root->setTag(0);
    const int z[] = {2, -1, 2, 0, -1, 1};
    // Tags 10 to 15 follow the order of adding. Negative z draws before the root's own tag 0, and
    // ties keep that order: 11 and 14 at -1, then 0, then 13, 15, and 10 before 12 at 2.
    for (int i = 0; i < 6; ++i) root->addChild(Probe::create(&drawn), z[i], 10 + i);
    NullRenderer renderer;
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(drawn, (std::vector<int>{11, 14, 0, 13, 15, 10, 12}));

    drawn.clear();
    // The tree has been visited once already, so a changed z must lead to a new sort. Tag 10 moves
    // from z 2 to the very front.
    root->getChildByTag(10)->setLocalZOrder(-5);
    root->getChildByTag(13)->setVisible(false);
    root->visit(renderer, AffineTransform::identity());
    EXPECT_EQ(drawn, (std::vector<int>{10, 11, 14, 0, 15, 12}));
}

TEST_F(NodeTest, InvisibleNodesHideTheirChildren) {
    std::vector<int> drawn;
    Node* root = Node::create();
    Node* hidden = Probe::create(&drawn);
    hidden->setTag(1);
    hidden->addChild(Probe::create(&drawn), 0, 2);
    root->addChild(hidden);
    hidden->setVisible(false);
    NullRenderer renderer;
    root->visit(renderer, AffineTransform::identity());
    EXPECT_TRUE(drawn.empty());
}

TEST_F(NodeTest, OpacityAndTintBelongToTheNodeAlone) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(10);
    parent->setColor({1, 2, 3});
    EXPECT_EQ(child->getOpacity(), 255);
    EXPECT_EQ(child->getColor(), colors::WHITE);
}

TEST_F(NodeTest, AnAutoreleasedObjectDiesAtTheDrainUnlessRetained) {
    int destroyed = 0;
    Probe* kept = Probe::create(nullptr, &destroyed);
    Probe::create(nullptr, &destroyed);
    // The pool holds one reference to each probe. This second one carries kept through the drain,
    // while the other probe drops to zero.
    kept->retain();
    AutoreleasePool::current().drain();
    EXPECT_EQ(destroyed, 1);
    kept->release();
    EXPECT_EQ(destroyed, 2);
}

TEST_F(NodeTest, AParentTakesItsChildrenWithIt) {
    int destroyed = 0;
    Probe* parent = Probe::create(nullptr, &destroyed);
    parent->retain();
    Probe* child = Probe::create(nullptr, &destroyed);
    parent->addChild(child);
    child->addChild(Probe::create(nullptr, &destroyed));
    // The drain takes the pool's references only: the test still holds the parent, and each parent
    // holds its child. The release below then brings down all three.
    AutoreleasePool::current().drain();
    EXPECT_EQ(destroyed, 0);
    parent->release();
    EXPECT_EQ(destroyed, 3);
}

TEST_F(NodeTest, RemovingAChildCleansUpItsActionsAndUpdates) {
    int calls = 0;
    Node* root = Node::create();
    // Entered by hand, as no scene does it here. A child added to an entered node enters at once,
    // which the count of 1 shows.
    root->onEnter();
    Probe* child = Probe::create(nullptr);
    root->addChild(child, 0, 5);
    EXPECT_EQ(child->entered, 1);
    child->scheduleUpdate();
    child->runAction(Sequence::create(DelayTime::create(1), CallFunc::create([&] { ++calls; })));
    Node* grandchild = Node::create();
    child->addChild(grandchild);
    grandchild->runAction(MoveBy::create(1, Point{1, 1}));
    EXPECT_TRUE(child->isUpdateScheduled());

    child->retain();
    root->removeChildByTag(5);
    EXPECT_EQ(child->exited, 1);
    EXPECT_FALSE(child->isUpdateScheduled());
    // Cleanup removes the actions instead of pausing them, and it reaches down to the grandchild
    // as well.
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(root->getChildByTag(5), nullptr);
    child->release();
    root->onExit();
    EXPECT_EQ(calls, 0);
}

TEST_F(NodeTest, RemovingWithoutCleanupKeepsActions) {
    Node* root = Node::create();
    root->onEnter();
    Node* child = Node::create();
    root->addChild(child);
    child->runAction(DelayTime::create(5));
    child->retain();
    child->removeFromParentAndCleanup(false);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    // The pool still holds a reference after this release, so the child is destroyed at the drain
    // in TearDown.
    child->release(); // destruction still drops them
    root->onExit();
}

TEST_F(NodeTest, TypeNameReadsEveryShapeOfClassName) {
    EXPECT_EQ(Node::create()->getTypeName(), "Node"); // the engine's namespace is left out
    EXPECT_EQ(Layer::create()->getTypeName(), "Layer");
    // These nodes belong to their unique_ptr and never enter the pool; autoreleasing one as well
    // would delete it twice. Each is asked through a Node pointer, so the name must come from the
    // object's real class.
    const std::pair<std::unique_ptr<Node>, const char*> cases[] = {
        {std::make_unique<GlobalNode>(), "GlobalNode"},
        {std::make_unique<type_names::Outer::Inner>(), "type_names::Outer::Inner"},
        {std::make_unique<type_names::Holder<int>>(), "type_names::Holder<int>"},
        {std::make_unique<type_names::Hidden>(), "type_names::(anonymous namespace)::Hidden"},
    };
    for (const auto& [node, name] : cases) EXPECT_EQ(node->getTypeName(), name);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsALoudMistake) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // A debug build stops at once; a release build says so and leaves the node where it was.
    EXPECT_DEBUG_DEATH(
        {
            LogCapture log;
            second->addChild(child);
            EXPECT_TRUE(log.contains("Node::addChild: a Node already belongs to a Node"));
        },
        "already has a parent");
    // In a debug build the statement dies in a child process, so this one never ran the second
    // addChild and the checks hold in both builds. The two references are the pool's and first's;
    // a refused add must not leave a third.
    EXPECT_EQ(child->getParent(), first);
    EXPECT_TRUE(second->getChildren().empty());
    EXPECT_EQ(child->getReferenceCount(), 2u);
}

} // namespace
