// The scene-graph node: placement (position, anchor, size, scale, rotation), z-ordered
// children that it owns (one reference each), tag, visibility, its own opacity and tint (not
// passed to children), actions and the per-frame update. Nodes never touch GL: they hand
// quads to a Renderer when visited. Hit-testing is the game's own (getBoundingBox).
#pragma once
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class Renderer;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- placement ---
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point{x, y}); }
    const Point& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Point{x, _position.y}); }
    void setPositionY(float y) { setPosition(Point{_position.x, y}); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return _anchorPoint; }
    Point getAnchorPointInPoints() const;
    // When set, the node is placed by its origin; it still scales and turns about its anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    void setScale(float scale) { setScale(scale, scale); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, _scaleY); }
    void setScaleY(float sy) { setScale(_scaleX, sy); }
    // The x scale (the uniform scale when both are equal).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees; positive turns clockwise.
    void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // --- z-order, tags, visibility, colour ---
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Rgb& color) { _color = color; }
    const Rgb& getColor() const { return _color; }

    // --- geometry ---
    // The content rectangle through the node-to-parent transform, axis-aligned, in the parent.
    Rect getBoundingBox() const;
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;

    // --- children ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    void reorderChild(Node* child, int localZOrder);
    // Puts the children in drawing order (z, then arrival) now rather than at the next visit.
    void sortAllChildren() { sortChildrenIfNeeded(); }
    // cleanup stops the child's actions, updates and listeners, and those of its subtree.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // --- life cycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    bool isRunning() const { return _running; }
    // Stops actions, the per-frame update and touch listeners, here and below.
    virtual void cleanup();

    // --- per-frame update ---
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    // Actions and updates of a node that is not in a running scene wait until it enters.
    void pause();
    void resume();

    // --- drawing ---
    // Draws the subtree: children below 0 first, then the node, then the rest, in z then
    // arrival order. Invisible nodes draw nothing, children included.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // --- introspection (the automation dump) ---
    // The class name, without the engine's namespace ("Plate", "Sprite").
    std::string getTypeName() const;
    // Sprite-sheet frame or image file name, or label text; empty when none.
    virtual std::string getDescriptionFrame() const { return {}; }
    virtual std::string getDescriptionText() const { return {}; }

protected:
    Node();
    void sortChildrenIfNeeded();
    void markTransformDirty();

    Point _position;
    Point _anchorPoint;
    bool _ignoreAnchor = false;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    bool _visible = true;
    uint8_t _opacity = 255;
    Rgb _color = colors::WHITE;

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _reorderDirty = false;
    bool _running = false;

    mutable AffineTransform _transform;
    mutable bool _transformDirty = true;
};

} // namespace eng
