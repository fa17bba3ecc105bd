// The result box of a game: dims the table, pops up a card with the Peeps' score on the left
// and the Friends' on the right, counts both up one per frame, plays the win sound and makes
// the winner dance (the guests' feet, or the ants and ladybugs) under a confetti shower; a tie
// celebrates both. Holds the home and restart buttons, but the game scene hit-tests them and
// leaves the game. One per game scene (getInstance); owns every picture, label, button,
// insect and confetti it shows.
#pragma once
#include <array>
#include <cstdint>

#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "gameover/WinConfetti.h"
#include "ui/ButtonRound.h"

class GameOverBox : public eng::LayerColor, public eng::PerSceneInstance<GameOverBox> {
    friend class eng::PerSceneInstance<GameOverBox>;

public:
    bool init() override;

    // Opens the box; counting starts 0.7 s later.
    void show(int peeps, int friends);
    void hide();
    bool isOpened() const { return _opened; }

    // Counts and, once both numbers are reached, celebrates the winner.
    void update(float dt) override;
    void peepsWin();
    void friendsWin();

    // The two buttons of the box: home (to the start screen) and restart (a new game).
    ButtonRound* getButtonHome() const { return _buttonHome; }
    ButtonRound* getButtonRestart() const { return _buttonRestart; }

private:
    GameOverBox() = default;
    // The parts of the box, in the order init() builds them around the screen's middle.
    bool buildPanel(eng::Point middle);
    bool buildGuests(eng::Point middle);
    bool buildFriends(eng::Point middle);
    bool buildScores(eng::Point middle);

    eng::Size _visibleSize;
    eng::Scale9Sprite* _panelInner = nullptr;
    eng::Scale9Sprite* _panelOuter = nullptr;
    std::array<eng::Sprite*, 2> _feet1{};
    std::array<eng::Sprite*, 2> _feet1Shadows{};
    std::array<eng::Sprite*, 2> _feet0{};
    std::array<eng::Sprite*, 2> _feet0Shadows{};
    std::array<Ant*, 2> _winAnts{};
    std::array<Ladybug*, 2> _winLadybugs{};
    eng::Label* _labelPeeps = nullptr;
    eng::Label* _labelFriends = nullptr;
    eng::Label* _labelColon = nullptr;
    WinConfetti* _confettiPeeps = nullptr;
    WinConfetti* _confettiFriends = nullptr;
    int32_t _scorePeeps = 0;
    int32_t _scoreFriends = 0;
    int32_t _shownPeeps = 0;
    int32_t _shownFriends = 0;
    bool _opened = false;
    eng::Layer* _content = nullptr;

    friend struct TestPeer;
    ButtonRound* _buttonHome = nullptr;
    ButtonRound* _buttonRestart = nullptr;
};
