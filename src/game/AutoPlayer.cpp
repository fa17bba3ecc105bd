#include "game/AutoPlayer.h"

#include "bugs/Ant.h"
#include "bugs/Ladybug.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/Scene.h"
#include "game/SceneGame.h"
#include "gameover/GameOverBox.h"
#include "grownups/CookieEUBox.h"
#include "grownups/VQParentGate.h"
#include "scenes/SceneStart.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonRound.h"

namespace {

// Where a node's origin is on the screen.
eng::Point onScreen(const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The middle of a node's box on the screen.
eng::Point middleOnScreen(const eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    const eng::Point middle{box.origin.x + box.size.width * 0.5f, box.origin.y + box.size.height * 0.5f};
    const eng::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(middle) : middle;
}

bool nearHomeButton(const SceneGame* game, eng::Point at) {
    constexpr float kMargin = 10;
    const eng::Rect box = game->getHomeButton()->getBoundingBox();
    return at.x >= box.getMinX() - kMargin && at.x <= box.getMaxX() + kMargin && at.y >= box.getMinY() - kMargin &&
           at.y <= box.getMaxY() + kMargin;
}

// Plates and cups come from slots that still hold one; the other items from any slot.
bool canTakeFromBasket(const Basket* basket, TABLE_ITEM item, BASKET_PLACES place) {
    if (item == TABLE_ITEM_PLATES) return basket->canGrabPlateForPlace(place);
    if (item == TABLE_ITEM_CUPS) return basket->canGrabCupForPlace(place);
    return true;
}

// Where a piece of `item` goes: its place, or the last seat still without one.
eng::Point whereToLay(const SceneGame* game, TABLE_ITEM item) {
    eng::Point to;
    switch (item) {
        case TABLE_ITEM_CLOTH:
            return middleOnScreen(game->getTableCloth()->getClothPlace());
        case TABLE_ITEM_PLATES:
            for (const Plate* plate : game->getPlates())
                if (!plate->isPlateOn()) to = onScreen(plate);
            return to;
        case TABLE_ITEM_CUPS:
            for (const Cup* cup : game->getCups())
                if (!cup->isCupOn()) to = onScreen(cup);
            return to;
        case TABLE_ITEM_FOOD_PLATE:
            return onScreen(game->getFoodPlate());
        case TABLE_ITEM_THERMOS:
        case TABLE_ITEM_NONE:
            break;
    }
    return onScreen(game->getThermos());
}

// An insect well inside the screen and away from the table's home button, which the same tap
// would press, leaving the game unfinished.
bool isWorthATap(const SceneGame* game, eng::Point at) {
    const eng::Size screen = game->getVisibleSize();
    if (at.x < 10 || at.y < 10 || at.x > screen.width - 10 || at.y > screen.height - 10) return false;
    return !nearHomeButton(game, at);
}

template <class T>
T* runningLayer() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

} // namespace

AutoPlayer* AutoPlayer::create(int games) {
    auto* player = new AutoPlayer(games);
    if (!eng::autoreleaseIfBuilt(player, player->init())) return nullptr;
    // It belongs to no scene and plays across all of them, so it runs on its own.
    player->onEnter();
    player->scheduleUpdate();
    return player;
}

void AutoPlayer::tap(eng::Point at) {
    _steps.push_back({eng::TouchPhase::Began, at});
    _steps.push_back({eng::TouchPhase::Ended, at});
}

void AutoPlayer::drag(eng::Point from, eng::Point to, int moves) {
    _steps.push_back({eng::TouchPhase::Began, from});
    for (int i = 1; i <= moves; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(moves);
        _steps.push_back({eng::TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
    }
    // A few moves on the spot: pouring happens while the finger moves over a cup.
    for (int i = 0; i < 3; ++i) _steps.push_back({eng::TouchPhase::Moved, to});
    _steps.push_back({eng::TouchPhase::Ended, to});
}

void AutoPlayer::wait(int frames) { _waitFrames = frames; }

void AutoPlayer::update(float) {
    if (!_steps.empty()) {
        const Step step = _steps.front();
        _steps.pop_front();
        eng::EventDispatcher::getInstance()->dispatchTouches(step.phase, {{0, step.at}});
        if (_steps.empty()) wait(eng::random<int>(6, 18));
        return;
    }
    if (_waitFrames > 0) {
        --_waitFrames;
        return;
    }
    // A new screen is looked at for a moment before it is touched.
    if (const eng::Node* scene = eng::Director::getInstance()->getRunningScene(); scene != _lastScene) {
        _lastScene = scene;
        return wait(90);
    }
    if (SceneStart* start = runningLayer<SceneStart>()) {
        playStart(start);
    } else if (SceneGame* game = runningLayer<SceneGame>()) {
        playGame(game);
    }
}

void AutoPlayer::playStart(SceneStart* start) {
    _lastStage = GAME_STAGE_NONE;
    CookieEUBox* box = start->getCookieBox();
    VQParentGate* gate = start->getParentGate();
    if (box && box->isOpened()) {
        tap(middleOnScreen(box->getOkButton()->getFace()));
    } else if (gate && gate->isOpened()) {
        tap(middleOnScreen(gate->getCloseButton()->getFace()));
    } else if (_gamesFinished >= _games) {
        eng::log("autoplay: %d games played", _gamesFinished);
        eng::requestQuit();
    } else if (ButtonRound* play = start->getPlayButton()) {
        tap(onScreen(play));
        wait(60);
    }
}

void AutoPlayer::playGame(SceneGame* game) {
    const GameStage& stage = game->getStage();
    if (stage.stage != _lastStage) {
        // Let the basket slide in (or the lid come off) before touching.
        _lastStage = stage.stage;
        _chase.clear();
        wait(30);
        return;
    }
    switch (stage.kind) {
        case STAGE_KIND_LAY_ONE:
        case STAGE_KIND_LAY_AT_SEATS:
            return playTable(game);
        case STAGE_KIND_PLAY:
            return playMeal(game);
        case STAGE_KIND_GAME_OVER:
            return playResult(game);
    }
}

void AutoPlayer::playResult(SceneGame* game) {
    // Three seconds to see the result, then another game or home for the last one.
    if (++_gameOverFrames <= 180) return;
    _gameOverFrames = 0;
    ++_gamesFinished;
    eng::log("autoplay: game %d over", _gamesFinished);
    GameOverBox* box = game->getGameOverBox();
    tap(onScreen(_gamesFinished >= _games ? box->getButtonHome() : box->getButtonRestart()));
    wait(60);
}

void AutoPlayer::playTable(SceneGame* game) {
    Basket* basket = game->getBasket();
    const TABLE_ITEM item = game->getStage().lays;
    std::vector<int> places;
    for (int p = 0; p < Basket::SLOTS; ++p)
        if (canTakeFromBasket(basket, item, BASKET_PLACES(p))) places.push_back(p);
    if (places.empty()) return;
    const int p = places[static_cast<size_t>(eng::random<int>(0, static_cast<int>(places.size()) - 1))];
    const eng::Point from = middleOnScreen(basket->getPlaceArea(BASKET_PLACES(p)));
    drag(from, whereToLay(game, item), 20);
}

void AutoPlayer::playMeal(SceneGame* game) {
    if (chaseInsects(game)) return;
    // Lay the table for the guests first, then let them eat and drink at a child's pace, so
    // the insects find something on the way in.
    if (serveGuests(game)) return;
    if (eng::random<int>(0, 2) == 0 && feedGuests(game)) return;
    wait(20);
}

// Chases about half of the insects on their way in; the others get their share.
bool AutoPlayer::chaseInsects(SceneGame* game) {
    for (size_t z = 0; z < MAX_SEATS; ++z) {
        for (TowerDefenseAttacker* insect : {static_cast<TowerDefenseAttacker*>(game->getAnts()[z]),
                                             static_cast<TowerDefenseAttacker*>(game->getLadybugs()[z])}) {
            if (insect->getTDAStatus() != TDA_ATTACKING || insect->isCarringLoot()) {
                _chase.erase(insect);
                continue;
            }
            const eng::Point at = onScreen(insect);
            if (!isWorthATap(game, at)) continue;
            auto [decision, first] = _chase.try_emplace(insect, false);
            if (first) decision->second = eng::random<int>(0, 1) == 0;
            if (decision->second) {
                _chase.erase(insect);
                tap(at);
                return true;
            }
        }
    }
    return false;
}

// The lid off, food on an empty plate, a drink in an empty cup: the first that is due.
bool AutoPlayer::serveGuests(SceneGame* game) {
    FoodPlate* serving = game->getFoodPlate();
    if (serving->isLidOn()) {
        tap(middleOnScreen(serving->getLid()));
        return true;
    }
    if (serving->isThereSomethingToEat()) {
        for (Plate* plate : game->getPlates()) {
            if (plate->isEmpty()) {
                drag(onScreen(serving), onScreen(plate), 20);
                return true;
            }
        }
    }
    if (game->getThermos()->isFilled()) {
        for (Cup* cup : game->getCups()) {
            if (!cup->isFilled()) {
                drag(onScreen(game->getThermos()), onScreen(cup), 20);
                return true;
            }
        }
    }
    return false;
}

// A sip from the first full cup, else a bite from the first full plate.
bool AutoPlayer::feedGuests(SceneGame* game) {
    for (Cup* cup : game->getCups()) {
        if (cup->isFilled()) {
            tap(onScreen(cup));
            return true;
        }
    }
    for (Plate* plate : game->getPlates()) {
        if (!plate->isEmpty()) {
            tap(onScreen(plate));
            return true;
        }
    }
    return false;
}
