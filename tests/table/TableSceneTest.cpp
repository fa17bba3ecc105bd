/*
 * Runs the laid table through the Director and checks the result: three cups with drink left in
 * two, one serving plate with its lid off, and three basket icons at each of five stages. Frames
 * have to run after each stage is shown, because the choices are still sliding in before that.
 */
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "support/TestPeer.h"
#include "table/Cup.h"
#include "table/FoodPlate.h"
#include "table/TableFixture.h"
#include "table/TableScene.h"
#include "table/Thermos.h"

using namespace tabletest;

namespace {

class TableSceneTest : public TableTest {};

// The screenshot scene builds from the fixture's frames and steps through every basket stage.
TEST_F(TableSceneTest, LaysEveryItemAndShowsEachBasketStage) {
    TableScene* table = nullptr;
    eng::Scene* scene = TableScene::createScene(&table);
    ASSERT_NE(scene, nullptr);
    eng::Director::getInstance()->replaceScene(scene);
    runSeconds(0.5f);

    int cups = 0, filled = 0;
    for (eng::Node* child : table->getChildren()) {
        if (auto* cup = dynamic_cast<Cup*>(child)) {
            ++cups;
            // isFilled adds 0 or 1, so the cup drunk down to level 0 counts as a cup but not as
            // filled.
            filled += cup->isFilled();
        }
    }
    EXPECT_EQ(cups, 3);
    EXPECT_EQ(filled, 2) << "levels 6, 3 and 0";
    auto servings = findNodes(table, [](eng::Node* n) { return dynamic_cast<FoodPlate*>(n) != nullptr; });
    ASSERT_EQ(servings.size(), 1u);
    EXPECT_FALSE(static_cast<FoodPlate*>(servings[0])->isLidOn());

    for (BASKET_SHOW stage : {BASKET_SHOW_TABLECLOTHS, BASKET_SHOW_PLATES, BASKET_SHOW_CUPS, BASKET_SHOW_FOOD_PLATES,
                              BASKET_SHOW_THERMOSES}) {
        table->showBasketStage(stage);
        // 0.3 s outlasts the 0.2 s slide, so the container must be back at its origin.
        runSeconds(0.3f);
        Basket* basket = Basket::getInstance();
        EXPECT_EQ(TestPeer::_container(basket)->getPosition(), (eng::Point{0, 0}));
        size_t icons = 0;
        for (eng::Node* child : TestPeer::_container(basket)->getChildren()) {
            // The icons hang under the child with z-order 19. Without such a child the count stays
            // 0 and the check fails.
            if (child->getLocalZOrder() == 19) icons = child->getChildrenCount();
        }
        EXPECT_EQ(icons, 3u) << "stage " << stage;
    }
}

} // namespace
