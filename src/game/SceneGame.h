// One game, from the empty table to the result box: builds the table (ground, basket, cloth,
// three seats of plate and cup, serving plate, thermos, insects, sky, home button, result box),
// enters the stages in order, tests every frame in play whether the meal is over, and follows
// up to five fingers that carry items. Owns nothing directly: every object is a child of this
// layer, and the fields below are non-owning references to them.
// Touches going down and moving are in SceneGameTouches.cpp, fingers lifting in SceneGameDrops.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/GameStages.h"
#include "table/TableTypes.h"

class Background;
class Basket;
class TableCloth;
class Plate;
class Cup;
class FoodPlate;
class Food;
class Thermos;
class ThermosIcon;
class Sky;
class GameOverBox;
class Ant;
class Ladybug;
class TowerDefenseManager;

class SceneGame : public eng::Layer {
public:
    static constexpr int MAX_FINGERS = 5;

    // A game whose stages come in `order` (the game's own order unless a test asks for
    // another); nullptr for an order that cannot be played.
    static eng::Scene* createScene(StageOrder order = gameStageOrder());
    static SceneGame* create(StageOrder order = gameStageOrder());
    ~SceneGame() override;
    bool init() override;
    void update(float dt) override;

    // Enters `stage` and performs its entry action; a stage that is not in the order is ignored.
    void setGameStage(GAME_STAGES stage);
    GAME_STAGES getGameStage() const { return _gameStage; }
    // The current stage's row of the order, its position there, and the whole order.
    const GameStage& getStage() const { return _stageOrder[_stageIndex]; }
    int getStageIndex() const { return static_cast<int>(_stageIndex); }
    StageOrder getStageOrder() const { return _stageOrder; }
    // True from the first home or restart press on: the scene is on its way out.
    bool isLeaving() const { return _leaving; }
    void showPlatePlaces();
    void hidePlatePlaces();
    void showCupPlaces();
    void hideCupPlaces();

    void beginToTouch(int id, eng::Node* node, bool follows);
    void moveTouch(int id, eng::Point location);
    void endTouch(int id);
    bool isAlreadyTouched(const eng::Node* node) const;

    void onTouchesBegan(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesMoved(const std::vector<eng::Touch*>& touches, eng::Event* event);
    void onTouchesEnded(const std::vector<eng::Touch*>& touches, eng::Event* event);

    // What is on the table, for a player that looks before it touches.
    const eng::Size& getVisibleSize() const { return _visibleSize; }
    Basket* getBasket() const { return _basket; }
    TableCloth* getTableCloth() const { return _tableCloth; }
    const std::array<Plate*, MAX_SEATS>& getPlates() const { return _plates; }
    const std::array<Cup*, MAX_SEATS>& getCups() const { return _cups; }
    FoodPlate* getFoodPlate() const { return _foodPlate; }
    Thermos* getThermos() const { return _thermos; }
    const std::array<Ant*, MAX_SEATS>& getAnts() const { return _ants; }
    const std::array<Ladybug*, MAX_SEATS>& getLadybugs() const { return _ladybugs; }
    GameOverBox* getGameOverBox() const { return _gameOverBox; }
    const eng::Sprite* getHomeButton() const { return _homeButton; }

private:
    friend struct TestPeer;

    eng::Size _visibleSize;
    std::array<eng::Node*, MAX_FINGERS> _touchedNodes{};
    std::array<bool, MAX_FINGERS> _touchFollows{};
    Background* _background = nullptr;
    Basket* _basket = nullptr;
    TableCloth* _tableCloth = nullptr;
    std::array<Plate*, MAX_SEATS> _plates{};
    std::array<Cup*, MAX_SEATS> _cups{};
    FoodPlate* _foodPlate = nullptr;
    Thermos* _thermos = nullptr;
    Sky* _sky = nullptr;
    GameOverBox* _gameOverBox = nullptr;
    eng::Sprite* _homeButton = nullptr;
    GAME_STAGES _gameStage = GAME_STAGE_TABLECLOTH;
    std::array<int32_t, MAX_FINGERS> _grabbedPlace{-1, -1, -1, -1, -1};
    std::array<eng::Sprite*, MAX_FINGERS> _draggedCloth{};
    std::array<Plate*, MAX_FINGERS> _draggedPlate{};
    std::array<Cup*, MAX_FINGERS> _draggedCup{};
    std::array<FoodPlate*, MAX_FINGERS> _draggedFoodPlate{};
    std::array<ThermosIcon*, MAX_FINGERS> _draggedThermos{};
    eng::Point _thermosHome;
    int32_t _thermosTouchId = -1;
    std::array<Food*, MAX_FINGERS> _draggedFood{};
    std::array<Ant*, MAX_SEATS> _ants{};
    std::array<Ladybug*, MAX_SEATS> _ladybugs{};
    TowerDefenseManager* _towerDefenseManager = nullptr;

    explicit SceneGame(StageOrder order) : _stageOrder(order.begin(), order.end()) {}
    // The departures: the start screen, or a new game through the loading screen.
    // beginToLeave() is true only for the first press of any departure button: a second
    // departure would build a second start screen around the same gate and consent box.
    bool beginToLeave();
    void goHome();
    void goRestart();
    void requestInterstitial();
    // Building, in the order init() calls them; false when a part cannot be built.
    void listenToTouches();
    bool buildGround();
    bool buildSeats();
    bool buildServing();
    bool buildScenery();
    bool buildInsects();
    // Hides the basket and enters the next stage 0.2 s later, cancelling a change still pending.
    void scheduleNextStage();
    bool noSlotHoldsPlace(int place) const;
    bool allPlacesReleased() const;

    // The places of `item` (the cloth's, the seats' plate or cup places, ...) rest.
    void hidePlacesOf(TABLE_ITEM item);

    // Fingers going down (SceneGameTouches.cpp), one step each. A true answer ends the list.
    void touchTableExtras(eng::Point P);
    bool beginTouchInStage(int id, eng::Point P);
    // The grab of the item the current stage lays.
    void grabFromBasket(int id, eng::Point P);
    template <class Take>
    void offerBasketPlaces(eng::Point P, Take take);
    // Puts the item under the finger at z-order 500, following it.
    void carry(int id, eng::Node* item, eng::Point P);
    void grabClothFromBasket(int id, eng::Point P);
    void grabPlateFromBasket(int id, eng::Point P);
    void grabCupFromBasket(int id, eng::Point P);
    void grabFoodPlateFromBasket(int id, eng::Point P);
    void grabThermosFromBasket(int id, eng::Point P);
    bool tapInPlay(int id, eng::Point P);
    bool chaseInsect(eng::Point P);
    void grabThermosToPour(int id, eng::Point P);
    void drinkFromCups(eng::Point P);
    void grabFoodFromServingPlate(int id, eng::Point P);
    void liftOrCloseLid(eng::Point P);
    void biteFromPlates(eng::Point P);
    bool pressResultButton(eng::Point P);
    // Fingers moving.
    void turnCarriedItem(int id);
    void pourFromThermos(int id, eng::Point P);
    // Fingers lifting (SceneGameDrops.cpp).
    void dropInStage(int id, eng::Point P);
    void dropClothOnTable(int id, BASKET_PLACES place, eng::Point P);
    void dropPlateOnSeat(int id, BASKET_PLACES place, eng::Point P);
    void dropCupOnSeat(int id, BASKET_PLACES place, eng::Point P);
    void dropFoodPlateOnTable(int id, BASKET_PLACES place, eng::Point P);
    void dropThermosOnTable(int id, BASKET_PLACES place, eng::Point P);
    void discardCarriedFromBasket(int id);
    void restPlacesOfStagesGone();
    void putThermosBack(int id);
    void dropFoodOnPlate(int id, eng::Point P);

    std::vector<GameStage> _stageOrder;
    size_t _stageIndex = 0;
    bool _leaving = false;
};
