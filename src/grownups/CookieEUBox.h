// The notice for users in the European Union about the device identifiers the app uses: a
// full-screen ink box with a title, the body text, an "OK" and a "SEE MORE" button. It only
// draws, animates and answers isOpened(). Owns its labels and buttons. Does not listen to
// touches, open the privacy page or record the consent: the start screen does all three.
// One per start screen, reached through getInstance(); destruction forgets it.
#pragma once
#include <string>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "ui/ButtonBase.h"

class CookieEUBox : public eng::LayerColor, public eng::PerSceneInstance<CookieEUBox> {
    friend class eng::PerSceneInstance<CookieEUBox>;

public:
    // The notice in the run's language (the English words are the catalogue's keys).
    static std::string getTitle();
    static std::string getBody();

    bool init() override;

    void show();
    void hide();
    // True from the end of show()'s animation to the end of hide()'s.
    bool isOpened() const { return _opened; }
    ButtonBase* getOkButton() const { return _okButton; }
    ButtonBase* getSeeMoreButton() const { return _seeMoreButton; }

private:
    friend struct TestPeer;
    CookieEUBox() = default;

    eng::Label* _textLabel = nullptr;
    eng::Label* _titleLabel = nullptr;
    eng::Size _visibleSize;
    bool _opened = false;
    eng::Layer* _contentLayer = nullptr;
    ButtonBase* _okButton = nullptr;
    ButtonBase* _seeMoreButton = nullptr;
};
