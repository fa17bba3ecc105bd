// The tablecloth of one game scene: a faint pulsing square in the middle of the screen until
// (once) a cloth is laid, then a large turned rectangle of a repeating pattern under everything
// on the table. Also makes the folded-cloth icons of the basket. Owns its marker and its cloth.
// One per scene, reached through getInstance(); destruction forgets the instance.
#pragma once
#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/scene/PerSceneInstance.h"
#include "engine/scene/Scale9Sprite.h"
#include "table/TableTypes.h"
#include "table/VQSpriteRepeat.h"

class TableCloth : public eng::Layer, public eng::PerSceneInstance<TableCloth> {
    friend class eng::PerSceneInstance<TableCloth>;

public:
    bool init() override;

    // Lays pattern `type`; nothing for -1, when a cloth is laid already, or when the pattern
    // image cannot be loaded (the cloth then stays unlaid).
    void addCloth(TABLECLOTH_TYPE type);
    TABLECLOTH_TYPE getTableClothType() const { return _type; }
    bool isClothOn() const { return _type != TABLECLOTH_TYPE_NONE; }

    void showClothPlace();
    void hideClothPlace();
    // A new folded-cloth icon of `type` (empty for -1), placed by its origin, where the
    // swatches are centred.
    static eng::Layer* getIconForType(TABLECLOTH_TYPE type);

    // Whether a scene point falls on the place marker (the tablecloth stands at the scene's
    // origin, so no conversion).
    bool clothPlaceContains(eng::Point scenePoint) const;
    const eng::Node* getClothPlace() const { return _clothPlace; }

private:
    TableCloth() = default;

    eng::Size _visibleSize;
    eng::Size _clothSize{280, 380};
    float _clothRotation = -40;
    VQSpriteRepeat* _cloth = nullptr;
    TABLECLOTH_TYPE _type = TABLECLOTH_TYPE_NONE;

    friend struct TestPeer;
    eng::Scale9Sprite* _clothPlace = nullptr;
};
