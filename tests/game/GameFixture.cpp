#include "game/GameFixture.h"

#include <cstdlib>

#include "app/GameApplication.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "table/Basket.h"
#include "table/Cup.h"
#include "table/Drink.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"

namespace gametest {

void GameTest::SetUp() {
    ArtTest::SetUp();
    eng::View* view = eng::View::create("game test", {320, 480});
    view->setDesignResolutionSize(320, 480, eng::ResolutionPolicy::FIXED_WIDTH);
    eng::Director::getInstance()->setOpenGLView(view);
    // The ad counter lives for the whole process; each test is a fresh launch.
    GameApplication::adCount = 0;
    eng::seedRandom(7);
    srand48(7);
    newGame();
}

void GameTest::TearDown() {
    eng::EventDispatcher::getInstance()->cancelAllTouches();
    game = nullptr;
    GameApplication::adCount = 0;
    ArtTest::TearDown();
}

void GameTest::newGame(StageOrder order) {
    eng::Director* director = eng::Director::getInstance();
    director->replaceScene(eng::Scene::create());
    runFrames(1);
    eng::Scene* scene = SceneGame::createScene(order);
    ASSERT_NE(scene, nullptr);
    game = dynamic_cast<SceneGame*>(scene->getChildren().at(0));
    ASSERT_NE(game, nullptr);
    director->replaceScene(scene);
    runFrames(1);
}

void GameTest::touch(eng::TouchPhase phase, const std::vector<std::pair<int, eng::Point>>& touches) {
    eng::EventDispatcher::getInstance()->dispatchTouches(phase, touches);
}

eng::Point GameTest::middle(const eng::Node* node) {
    const eng::Rect box = node->getBoundingBox();
    const eng::Point mid{box.getMidX(), box.getMidY()};
    return node->getParent() ? node->getParent()->convertToWorldSpace(mid) : mid;
}

eng::Point GameTest::basketPlace(int p) const { return middle(game->_basket->_placeAreas[size_t(p)]); }

eng::Point GameTest::clothPlace() const { return middle(game->_tableCloth->_clothPlace); }

void GameTest::layStageItem(int seat) {
    const auto s = size_t(seat);
    switch (game->getStage().lays) {
        case TABLE_ITEM_CLOTH:
            drag(0, basketPlace(0), clothPlace());
            break;
        case TABLE_ITEM_PLATES:
            drag(0, basketPlace(0), middle(game->_plates[s]->_place));
            break;
        case TABLE_ITEM_CUPS:
            drag(0, basketPlace(0), middle(game->_cups[s]->_place));
            break;
        case TABLE_ITEM_FOOD_PLATE:
            drag(0, basketPlace(0), middle(game->_foodPlate->_place));
            break;
        case TABLE_ITEM_THERMOS:
            drag(0, basketPlace(0), middle(game->_thermos->_place));
            break;
        case TABLE_ITEM_NONE:
            FAIL() << "no item to lay in stage " << game->getGameStage();
    }
}

void GameTest::layStage() {
    if (game->getStage().kind == STAGE_KIND_LAY_AT_SEATS) {
        for (int seat = 0; seat < MAX_SEATS; ++seat) layStageItem(seat);
    } else {
        layStageItem();
    }
}

GAME_STAGES GameTest::stageAfter(GAME_STAGES stage) const {
    const StageOrder order = game->getStageOrder();
    const int at = stageIndex(order, stage);
    return at >= 0 && size_t(at) + 1 < order.size() ? order[size_t(at) + 1].stage : GAME_STAGE_NONE;
}

void GameTest::playUntil(GAME_STAGES stage) {
    const int target = stageIndex(game->getStageOrder(), stage);
    ASSERT_GE(target, 0) << "stage " << stage << " is not in this game's order";
    while (game->getStageIndex() < target) {
        const GAME_STAGES at = game->getGameStage();
        runSeconds(0.25f); // the basket slides up
        layStage();
        runSeconds(0.25f);
        ASSERT_EQ(game->getGameStage(), stageAfter(at));
    }
    if (stage == GAME_STAGE_PLAY) {
        runSeconds(0.5f); // the lid's lift ends
        ASSERT_FALSE(game->_foodPlate->isLidOn());
    }
}

eng::Point GameTest::servingPoint() const {
    FoodPlate* serving = game->_foodPlate;
    const eng::Rect plate = serving->_plate->getBoundingBox();
    const eng::Point local{plate.getMinX() + plate.size.width * 0.3f, plate.getMinY() + plate.size.height * 0.3f};
    EXPECT_FALSE(serving->_lid->getBoundingBox().containsPoint(local));
    return serving->convertToWorldSpace(local);
}

void GameTest::serve(int seat, int bites) {
    const eng::Point at = middle(game->_plates[size_t(seat)]->_picture);
    drag(0, servingPoint(), at);
    for (int i = 0; i < bites; ++i) tap(0, at);
}

void GameTest::pour(int seat, int sips) {
    Cup* cup = game->_cups[size_t(seat)];
    drag(0, middle(game->_thermos->_top), middle(cup->_drink->_base));
    for (int i = 0; i < sips; ++i) tap(0, middle(cup->_picture));
}

int GameTest::playedAny(const std::string& stem) const {
    const std::string prefix = "trace: sfx " + stem;
    int n = 0;
    for (const std::string& line : _log->lines())
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}

int GameTest::logged(const std::string& line) const {
    int n = 0;
    for (const std::string& l : _log->lines())
        if (l == line) ++n;
    return n;
}

} // namespace gametest
