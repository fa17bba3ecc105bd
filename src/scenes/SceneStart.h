// The title screen: draws the weather of the next game, sways the game's sign over a basket into
// which food keeps falling, pulses the play button, and offers the cross-promotion button behind
// the parental gate, and the grown-ups button that leads through the gate to the grown-ups
// panel. Shows the consent box until it has been acknowledged, and routes every touch to
// whichever of the gate and the box is open (the open panel takes its own).
// Owns its pictures, the gate and the box as children; the food lists only point at children.
#pragma once

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class ButtonRound;
class CookieEUBox;
class GrownUpsButton;
class Food;
class Ladybug;
class VQNewAppInfo;
class VQParentGate;

class SceneStart : public eng::LayerColor {
public:
    static eng::Scene* createScene();
    static SceneStart* create();
    bool init() override;
    void update(float dt) override;
    bool onTouchBegan(eng::Point p);

    // The buttons and boxes, for a player that looks before it touches.
    ButtonRound* getPlayButton() const { return _playButton; }
    VQParentGate* getParentGate() const { return _parentGate; }
    CookieEUBox* getCookieBox() const { return _cookieBox; }

private:
    friend struct TestPeer;

    eng::Size _visibleSize;
    eng::Sprite* _logoBasket = nullptr;
    eng::Sprite* _logoHandle0 = nullptr;
    eng::Sprite* _logoHandle1 = nullptr;
    eng::Sprite* _logoSign = nullptr;
    ButtonRound* _playButton = nullptr;
    std::vector<Food*> _waitingFood;
    std::vector<Food*> _fallingFood;
    Ladybug* _ladybugLeft = nullptr;
    Ladybug* _ladybugRight = nullptr;
    eng::Layer* _logoLayer = nullptr;
    VQNewAppInfo* _newAppInfo = nullptr;
    GrownUpsButton* _grownUpsButton = nullptr;
    VQParentGate* _parentGate = nullptr;
    CookieEUBox* _cookieBox = nullptr;
    bool _swayReady = true;
    bool _bobReady = true;

    SceneStart() = default;
    float parkedX() const;
    // Building, in the order init() calls them.
    void buildLogo();
    void buildBasket();
    void buildFood();
    void buildGrownUpsCorners();
    // A touch on the screen itself, or in whichever of the gate and the box is open.
    void pressOnScreen(eng::Point p);
    void pressInGate(eng::Point p);
    void pressInCookieBox(eng::Point p);
};
