// The grown-ups panel, behind the parental gate: a dimmed box with two switches, the music on
// the left and the sound effects on the right, each showing its state, and a close button.
// The switches are VQSoundManager's own, so a change is stored at once and lasts.
// Owns its panel, switch pictures, labels and close button. Unlike the gate it takes its own
// touches while open, with a listener that swallows them, so nothing behind it can be pressed;
// closed, it lets every touch through. One per start screen, reached through getInstance().
#pragma once
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "ui/ButtonBase.h"

class GrownUpsPanel : public eng::LayerColor, public eng::PerSceneInstance<GrownUpsPanel> {
    friend class eng::PerSceneInstance<GrownUpsPanel>;

public:
    bool init() override;

    void show();
    // Closes with the gate's closing animation; touches still go to the panel meanwhile.
    void hide();
    bool isOpened() const { return _opened; }
    // The panel's picture, for tests that measure what lies on it.
    const eng::Node* getPanel() const { return _panel; }

    // A press at a scene point while open: a switch flips, the close button closes.
    void press(eng::Point scenePoint);

    // One switch: its picture, the slash shown while it is off, and its label.
    struct Switch {
        eng::Sprite* picture = nullptr;
        eng::Sprite* offMark = nullptr;
        eng::Label* label = nullptr;
    };

private:
    friend struct TestPeer;
    Switch _music, _sound;
    ButtonBase* _closeButton = nullptr;
    eng::Layer* _contentLayer = nullptr;

    GrownUpsPanel() = default;
    bool buildSwitch(Switch& s, const char* frame, eng::Point at);
    // Shows the sound manager's switches as they stand.
    void refresh();
    static void showState(Switch& s, const std::string& text, bool on);

    eng::Scale9Sprite* _panel = nullptr;
    bool _opened = false;
    bool _closing = false;
};
