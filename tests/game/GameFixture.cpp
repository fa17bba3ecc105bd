/*
 * Plays a real SceneGame through touches and reads back what it did. SetUp installs the view and
 * seeds the generators before newGame builds the scene, and the helpers after it work on the
 * `game` pointer that newGame sets. Points to press are worked out from the live nodes at each
 * call, then sent through the event dispatcher, so playUntil, layStage and layStageItem advance
 * the stages by the game's own input path. The log lines serve as the record of sounds and
 * messages.
 */
#include "game/GameFixture.h"

#include <cstdlib>

#include "app/GameApplication.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "support/TestPeer.h"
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
    TestPeer::adCount() = 0;
    // Both generators are seeded before newGame, so that what the scene draws from them while it
    // is built is the same in each run.
    eng::seedRandom(7);
    srand48(7);
    newGame();
}

void GameTest::TearDown() {
    // Fingers a test left down are cancelled first, while the scene they hold items in still
    // stands.
    eng::EventDispatcher::getInstance()->cancelAllTouches();
    game = nullptr;
    TestPeer::adCount() = 0;
    ArtTest::TearDown();
}

void GameTest::newGame(StageOrder order) {
    eng::Director* director = eng::Director::getInstance();
    director->replaceScene(eng::Scene::create());
    // This frame lets the empty scene take over before the next game is built. Node pointers kept
    // from the earlier game are stale from here on.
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
    // A bounding box is in the parent's coordinates, so the parent converts the point, not the
    // node itself.
    return node->getParent() ? node->getParent()->convertToWorldSpace(mid) : mid;
}

eng::Point GameTest::basketPlace(int p) const {
    return middle(TestPeer::_placeAreas(TestPeer::_basket(game))[size_t(p)]);
}

eng::Point GameTest::clothPlace() const { return middle(TestPeer::_clothPlace(TestPeer::_tableCloth(game))); }

void GameTest::layStageItem(int seat) {
    const auto s = size_t(seat);
    // The choice goes by what the stage lays, not by its name, so any playable order works. `seat`
    // counts for plates and cups alone.
    switch (game->getStage().lays) {
        case TABLE_ITEM_CLOTH:
            drag(0, basketPlace(0), clothPlace());
            break;
        case TABLE_ITEM_PLATES:
            drag(0, basketPlace(0), middle(TestPeer::_place(TestPeer::_plates(game)[s])));
            break;
        case TABLE_ITEM_CUPS:
            drag(0, basketPlace(0), middle(TestPeer::_place(TestPeer::_cups(game)[s])));
            break;
        case TABLE_ITEM_FOOD_PLATE:
            drag(0, basketPlace(0), middle(TestPeer::_place(TestPeer::_foodPlate(game))));
            break;
        case TABLE_ITEM_THERMOS:
            drag(0, basketPlace(0), middle(TestPeer::_place(TestPeer::_thermos(game))));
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
    // In the full order of seven the cloth at 0 gives the stage at 1; the last, at 6, fails 7 < 7
    // and gives GAME_STAGE_NONE, as does a stage not in the order (-1).
    return at >= 0 && size_t(at) + 1 < order.size() ? order[size_t(at) + 1].stage : GAME_STAGE_NONE;
}

void GameTest::playUntil(GAME_STAGES stage) {
    const int target = stageIndex(game->getStageOrder(), stage);
    ASSERT_GE(target, 0) << "stage " << stage << " is not in this game's order";
    // Each pass must move on by exactly one stage, or the assertion ends the loop instead of
    // letting it spin. A game already at or past the target is left as it is.
    while (game->getStageIndex() < target) {
        const GAME_STAGES at = game->getGameStage();
        runSeconds(0.25f); // the basket slides up
        layStage();
        runSeconds(0.25f);
        ASSERT_EQ(game->getGameStage(), stageAfter(at));
    }
    if (stage == GAME_STAGE_PLAY) {
        runSeconds(0.5f); // the lid's lift ends
        ASSERT_FALSE(TestPeer::_foodPlate(game)->isLidOn());
    }
}

eng::Point GameTest::servingPoint() const {
    FoodPlate* serving = TestPeer::_foodPlate(game);
    // The plate's box, the lid's box and the point are compared in the serving plate's own
    // coordinates; the point is converted last.
    const eng::Rect plate = TestPeer::_plate(serving)->getBoundingBox();
    const eng::Point local{plate.getMinX() + plate.size.width * 0.3f, plate.getMinY() + plate.size.height * 0.3f};
    EXPECT_FALSE(TestPeer::_lid(serving)->getBoundingBox().containsPoint(local));
    return serving->convertToWorldSpace(local);
}

void GameTest::serve(int seat, int bites) {
    const eng::Point at = middle(TestPeer::_picture(TestPeer::_plates(game)[size_t(seat)]));
    drag(0, servingPoint(), at);
    // Food is laid on an empty plate, so a seat can be served again after enough bites; clearMeal
    // gives six a piece.
    for (int i = 0; i < bites; ++i) tap(0, at);
}

void GameTest::pour(int seat, int sips) {
    Cup* cup = TestPeer::_cups(game)[size_t(seat)];
    drag(0, middle(TestPeer::_top(TestPeer::_thermos(game))), middle(TestPeer::_base(TestPeer::_drink(cup))));
    for (int i = 0; i < sips; ++i) tap(0, middle(TestPeer::_picture(cup)));
}

int GameTest::playedAny(const std::string& stem) const {
    const std::string prefix = "trace: sfx " + stem;
    int n = 0;
    // A match at position 0 is a prefix match: "peepMunch" counts the line "trace: sfx
    // peepMunch2.mp3".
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
