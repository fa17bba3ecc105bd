// A screenshot scene of the table in play: the cloth, three seats of plate and cup, a food
// bitten three times, drinks at levels 6, 3 and 0, the serving plate with its lid off and two
// pieces taken, the thermos, and the basket, which can be shown at any table-setting stage.
// Lays the items out where the game scene puts them. Owns its layer and the items in it.
#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "table/Basket.h"

namespace tabletest {

class TableScene : public eng::Layer {
public:
    static eng::Scene* createScene(TableScene** layer);
    static TableScene* create();
    bool init() override;

    // Shows the choices of `stage` (they slide in over 0.2 s).
    void showBasketStage(BASKET_SHOW stage);

private:
    TableScene() = default;
    Basket* _basket = nullptr;
};

} // namespace tabletest
