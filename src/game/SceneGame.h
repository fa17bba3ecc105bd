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
enum BASKET_PLACES : int32_t;

enum GAME_STAGES : int32_t {
    GAME_STAGE_TABLECLOTH = 0,
    GAME_STAGE_PLATES = 1,
    GAME_STAGE_CUPS = 2,
    GAME_STAGE_FOOD_PLATE = 3,
    GAME_STAGE_THERMOS = 4,
    GAME_STAGE_PLAY = 5,
    GAME_STAGE_GAME_OVER = 6,
};

class SceneGame : public eng::Layer {
public:
    static constexpr int kTouchSlots = 5;

    static eng::Scene* createScene();
    static SceneGame* create();
    ~SceneGame() override;
    bool init() override;
    void update(float dt) override;

    void setGameStage(GAME_STAGES stage);
    GAME_STAGES getGameStage() const { return _gameStage; }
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
    const std::array<Plate*, 3>& getPlates() const { return _plates; }
    const std::array<Cup*, 3>& getCups() const { return _cups; }
    FoodPlate* getFoodPlate() const { return _foodPlate; }
    Thermos* getThermos() const { return _thermos; }
    const std::array<Ant*, 3>& getAnts() const { return _ants; }
    const std::array<Ladybug*, 3>& getLadybugs() const { return _ladybugs; }
    GameOverBox* getGameOverBox() const { return _gameOverBox; }
    const eng::Sprite* getHomeButton() const { return _homeButton; }

    // The fields below are the scene's own; the tests read them.

    eng::Size _visibleSize;
    std::array<eng::Node*, kTouchSlots> _touchedNodes{};
    std::array<bool, kTouchSlots> _touchFollows{};
    Background* _background = nullptr;
    Basket* _basket = nullptr;
    TableCloth* _tableCloth = nullptr;
    std::array<Plate*, 3> _plates{};
    std::array<Cup*, 3> _cups{};
    FoodPlate* _foodPlate = nullptr;
    Thermos* _thermos = nullptr;
    Sky* _sky = nullptr;
    GameOverBox* _gameOverBox = nullptr;
    eng::Sprite* _homeButton = nullptr;
    GAME_STAGES _gameStage = GAME_STAGE_TABLECLOTH;
    std::array<int32_t, kTouchSlots> _grabbedPlace{-1, -1, -1, -1, -1};
    std::array<eng::Sprite*, kTouchSlots> _draggedCloth{};
    std::array<Plate*, kTouchSlots> _draggedPlate{};
    std::array<Cup*, kTouchSlots> _draggedCup{};
    std::array<FoodPlate*, kTouchSlots> _draggedFoodPlate{};
    std::array<ThermosIcon*, kTouchSlots> _draggedThermos{};
    eng::Point _thermosHome;
    int32_t _thermosTouchId = -1;
    std::array<Food*, kTouchSlots> _draggedFood{};
    std::array<Ant*, 3> _ants{};
    std::array<Ladybug*, 3> _ladybugs{};
    TowerDefenseManager* _towerDefenseManager = nullptr;

private:
    SceneGame() = default;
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

    // Fingers going down (SceneGameTouches.cpp), one step each. A true answer ends the list.
    void touchTableExtras(eng::Point P);
    bool beginTouchInStage(int id, eng::Point P);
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

    bool _leaving = false;
};
