/*
 * Builds a scene with the table already laid. createScene wraps the layer that create allocates,
 * and init does the whole layout through the items' own calls. The z-orders stack cloth, basket,
 * plates, cups, serving plate and thermos from bottom to top. The basket and the cloth come from
 * getInstance, while the other items are made anew for each layer. Once init is done,
 * showBasketStage drives the basket through the pointer that init kept.
 */
#include "table/TableScene.h"

#include <array>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "support/TestPeer.h"
#include "table/Cup.h"
#include "table/FoodPlate.h"
#include "table/Plate.h"
#include "table/TableCloth.h"
#include "table/Thermos.h"

namespace tabletest {

// Hands the table out through `layer` when that isn't null. On failure it returns nullptr and
// leaves *layer as it was.
eng::Scene* TableScene::createScene(TableScene** layer) {
    eng::Scene* scene = eng::Scene::create();
    TableScene* table = create();
    if (!scene || !table) return nullptr;
    scene->addChild(table);
    if (layer) *layer = table;
    return scene;
}

TableScene* TableScene::create() {
    auto* table = new TableScene();
    if (table->init()) {
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

bool TableScene::init() {
    if (!Layer::init()) return false;
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Point c{visible.width * 0.5f, visible.height * 0.5f};

    _basket = Basket::getInstance();
    TableCloth* cloth = TableCloth::getInstance();
    if (!_basket || !cloth) return false;
    _basket->setPosition(visible.width * 0.5f, _basket->getContentSize().height * 0.5f);
    addChild(_basket, 15);
    cloth->addCloth(TABLECLOTH_TYPE(2));
    addChild(cloth, 10);

    // Seats as the game lays them: plate positions, and each cup relative to its plate.
    const std::array<eng::Point, 3> plateAt{{{c.x - 70, c.y - 90}, {c.x - 110, c.y + 120}, {c.x + 75, c.y + 85}}};
    const std::array<eng::Point, 3> cupOffset{{{75, -5}, {-15, -74}, {-74, 15}}};
    const std::array<int, 3> levels{6, 3, 0};
    std::array<Plate*, 3> plates{};
    for (size_t seat = 0; seat < 3; ++seat) {
        Plate* plate = plates[seat] = Plate::create();
        Cup* cup = Cup::create();
        if (!plate || !cup) return false;
        plate->setPosition(plateAt[seat]);
        // Seats 0, 1 and 2 get plate types 1, 2 and 3, with 20, 60 and 100 as the second argument.
        plate->putPlateOn(PLATE_TYPE(seat + 1), 20 + 40 * int(seat));
        addChild(plate, 20);
        // Seat 0's cup lands at c.x - 70 + 75 = c.x + 5 and c.y - 90 - 5 = c.y - 95.
        cup->setPosition(plateAt[seat] + cupOffset[seat]);
        cup->putCupOn(PLATE_TYPE(seat + 1), 15);
        addChild(cup, 21);
        cup->fillWithDrinkType(DRINK_TYPE(seat * 2));
        // Levels 6, 3 and 0 take sips of 0, 3 and 6. The temporary RefPtr lets go of the returned
        // drop at once.
        if (TestPeer::_drink(cup)) eng::RefPtr<DrinkDrop>(TestPeer::_drink(cup)->sip(6 - levels[seat]));
    }
    // Seat 0 has a food the guest bit three times; seat 2 a whole one.
    plates[0]->placeFood(FOOD_TYPE(0), FOOD_VARIANT(1), 25);
    for (int i = 0; i < 3; ++i) eng::RefPtr<Food>(plates[0]->bite());
    plates[2]->placeFood(FOOD_TYPE(4), FOOD_VARIANT(0), -10);

    FoodPlate* serving = FoodPlate::create();
    Thermos* thermos = Thermos::create();
    if (!serving || !thermos) return false;
    serving->setPosition(c.x + 70, c.y - 30);
    // The food goes in together with the lid, which comes off before the two pieces are grabbed.
    serving->putFoodPlateLid(FOOD_TYPE(1), FOOD_VARIANT(2));
    serving->removeLid();
    for (int i = 0; i < 2; ++i) eng::RefPtr<Food>(serving->grabFood());
    addChild(serving, 100);
    thermos->setPosition(c.x - 30, c.y + 20);
    thermos->putOnPlaceWithDringType(DRINK_TYPE(3));
    addChild(thermos, 200);
    return true;
}

void TableScene::showBasketStage(BASKET_SHOW stage) {
    // Showing a stage replaces whatever the basket offered before.
    _basket->show(stage);
}

} // namespace tabletest
