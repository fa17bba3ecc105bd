/*
 * Follows the tablecloth from a bare table to a laid cloth and through its own destruction.
 * TableCloth hands out a shared instance, which the tests put on the stage so that the scene owns
 * it; taking it off ends its life, and the next request must give a fresh one. The remaining
 * checks cover the size and placing of the repeated pattern, designs without a picture, the place
 * marker and the folded icon.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "support/TestPeer.h"
#include "table/TableCloth.h"
#include "table/TableFixture.h"
#include "ui/VQColorManager.h"

using namespace tabletest;

namespace {

class TableClothTest : public TableTest {};

// Finds the laid cloth by its type among the direct children; null while the table is bare.
VQSpriteRepeat* clothOf(TableCloth* cloth) {
    for (eng::Node* child : cloth->getChildren()) {
        if (auto* repeat = dynamic_cast<VQSpriteRepeat*>(child)) return repeat;
    }
    return nullptr;
}

TEST_F(TableClothTest, OneInstancePerSceneForgottenWhenDestroyed) {
    TableCloth* cloth = TableCloth::getInstance();
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(TableCloth::getInstance(), cloth);
    onStage(cloth);
    // Laid so that an instance surviving by mistake would give itself away by still having a cloth
    // on.
    cloth->addCloth(TABLECLOTH_TYPE(2));
    cloth->removeFromParent(); // destroyed: nobody else holds it
    runFrames(1);
    TableCloth* next = TableCloth::getInstance();
    ASSERT_NE(next, nullptr);
    onStage(next);
    // Judged by state and not by address, because new memory may be handed out at the old place.
    EXPECT_FALSE(next->isClothOn()) << "a fresh tablecloth";
}

TEST_F(TableClothTest, ClothIsLaidOnceTurnedAndCentred) {
    TableCloth* cloth = onStage(TableCloth::getInstance());
    EXPECT_EQ(cloth->getTableClothType(), -1);
    EXPECT_FALSE(cloth->isClothOn());
    EXPECT_EQ(clothOf(cloth), nullptr);
    // The "none" type is accepted quietly and lays nothing, so a real cloth can still follow.
    cloth->addCloth(TABLECLOTH_TYPE_NONE);
    EXPECT_FALSE(cloth->isClothOn());

    cloth->addCloth(TABLECLOTH_TYPE(3));
    // The first cloth stays: a second call neither replaces it nor adds another on top, as the
    // type and the count of one below show.
    cloth->addCloth(TABLECLOTH_TYPE(1));
    EXPECT_EQ(cloth->getTableClothType(), 3);
    EXPECT_TRUE(cloth->isClothOn());
    VQSpriteRepeat* laid = clothOf(cloth);
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(findNodes(cloth, [](eng::Node* n) { return dynamic_cast<VQSpriteRepeat*>(n); }).size(), 1u);
    EXPECT_EQ(laid->getDescriptionFrame(), "skat_3.png");
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(laid->getPosition(), (eng::Point{visible.width * 0.5f, visible.height * 0.5f}));
    EXPECT_FLOAT_EQ(laid->getRotation(), -40);
    EXPECT_EQ(laid->getLocalZOrder(), 1);
    // The cloth lies at 1 and the marker at 100, so the marker stays visible above it.
    EXPECT_LT(laid->getLocalZOrder(), TestPeer::_clothPlace(cloth)->getLocalZOrder());
    // 280 x 380 of a repeating 64 x 64 pattern.
    EXPECT_EQ(laid->getContentSize(), (eng::Size{280, 380}));
    // The texture rectangle is larger than the texture itself: 280 / 64 is 4.375 tiles across and
    // 380 / 64 about 5.9 down. That fills the cloth only because the texture is set to repeat,
    // which the next check confirms.
    EXPECT_EQ(laid->getTextureRect(), (eng::Rect{0, 0, 280, 380}));
    EXPECT_TRUE(laid->getTexture()->isRepeat());
    EXPECT_EQ(laid->getTexture()->getContentSize(), PATTERN);
}

TEST_F(TableClothTest, AMissingPatternLeavesTheTableBare) {
    TableCloth* cloth = onStage(TableCloth::getInstance());
    // There is no pattern for type 9, so nothing is added and the type must not be remembered;
    // type 0 can then be laid on the same table.
    cloth->addCloth(TABLECLOTH_TYPE(9));
    EXPECT_FALSE(cloth->isClothOn());
    EXPECT_EQ(clothOf(cloth), nullptr);
    cloth->addCloth(TABLECLOTH_TYPE(0));
    EXPECT_EQ(cloth->getTableClothType(), 0);
    // An unknown name and a null name both give null instead of an empty sprite.
    EXPECT_EQ(VQSpriteRepeat::createWithFileNameWidthHeight("no_such_pattern.png", 10, 10, 0, 0), nullptr);
    EXPECT_EQ(VQSpriteRepeat::createWithFileNameWidthHeight(nullptr, 10, 10, 0, 0), nullptr);
}

TEST_F(TableClothTest, PlaceMarkerIsAFaintSquareInTheMiddle) {
    TableCloth* cloth = onStage(TableCloth::getInstance());
    eng::Scale9Sprite* place = TestPeer::_clothPlace(cloth);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    EXPECT_EQ(place->getDescriptionFrame(), "square.png");
    EXPECT_EQ(place->getContentSize(), (eng::Size{100, 100}));
    EXPECT_EQ(place->getPosition(), (eng::Point{visible.width * 0.5f, visible.height * 0.5f}));
    EXPECT_EQ(place->getColor(), VQColorManager::getColor3B(COLOR_SHADOW));
    EXPECT_EQ(place->getLocalZOrder(), 100);
}

TEST_F(TableClothTest, IconFoldsThreeSwatchesOfThePattern) {
    // The "none" type gives an empty layer and not null, so a caller can place the icon without a
    // special case.
    eng::RefPtr<eng::Layer> empty(TableCloth::getIconForType(TABLECLOTH_TYPE_NONE));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getChildrenCount(), 0u);

    eng::RefPtr<eng::Layer> icon(TableCloth::getIconForType(TABLECLOTH_TYPE(5)));
    ASSERT_TRUE(icon);
    // Expected look of one swatch, from the top of the pile down.
    struct Swatch {
        eng::Point position;
        float rotation;
        eng::Rgb tint;
        int z;
    };
    // The top swatch keeps its full colour and the lower ones are tinted darker, 240 and then 200,
    // while z falls from 15 to 5.
    const Swatch expected[] = {
        {{0, 0}, 5, {255, 255, 255}, 15}, {{5, 5}, -5, {240, 240, 240}, 10}, {{-2, 11}, 10, {200, 200, 200}, 5}};
    // The search keeps the order of the children, so index i matches only if the icon adds its
    // swatches from the top down.
    const auto swatches = spritesWithFrame(icon.get(), "skat_5.png");
    ASSERT_EQ(swatches.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(swatches[i]->getPosition(), expected[i].position) << i;
        EXPECT_FLOAT_EQ(swatches[i]->getRotation(), expected[i].rotation) << i;
        EXPECT_EQ(swatches[i]->getColor(), expected[i].tint) << i;
        EXPECT_EQ(swatches[i]->getLocalZOrder(), expected[i].z) << i;
    }
    // The icon is 10 larger each way than one swatch, which leaves room for the shifted and turned
    // ones.
    EXPECT_EQ(icon->getContentSize(), (eng::Size{PATTERN.width + 10, PATTERN.height + 10}));
    EXPECT_TRUE(icon->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(icon->getAnchorPoint(), (eng::Point{0.5f, 0.5f}));
}

} // namespace
