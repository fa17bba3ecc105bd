/*
 * Builds whole foods and bitten chunks along one path: the stencil first, then the picture clipped
 * by it, and for a chunk a last step that swaps the stencil for a single cut shape. bite() joins
 * the two kinds: it hides one mask piece in this food and creates a new Food from that piece's
 * tag, with the same type, variant and angles. _bitesLeft counts the bites still to come, and
 * _pieces lists the masks that may be drawn at random.
 */
#include "table/Food.h"

#include <cstdlib>
#include <iterator>
#include <string>

#include "engine/base/Random.h"
#include "ui/VQColorManager.h"

namespace {
// Mask piece 2 is kept for the last bite.
constexpr int LAST_PIECE = 2;

std::string maskFrame(int piece) { return "mask_food_" + std::to_string(piece) + ".png"; }
} // namespace

Food* Food::createWithType(FOOD_TYPE type, FOOD_VARIANT variant, float rotation, float maskRotation, int cutTag) {
    auto* food = new Food();
    return eng::autoreleaseIfBuilt(food, food->initWithType(type, variant, rotation, maskRotation, cutTag));
}

bool Food::initWithType(FOOD_TYPE type, FOOD_VARIANT variant, float rotation, float maskRotation, int cutTag) {
    if (!Layer::init()) return false;
    _bitesLeft = BITES;
    _pieces.clear();
    _crumbs.clear();
    _type = type;
    _variant = variant;
    // -1 gives 0, 90, 180 or 270 degrees; any other value loses its fraction. The result is kept
    // because a chunk must be cut at the same angle as the hole it leaves.
    _maskRotation = maskRotation == -1.0f ? 90 * eng::random<int>(0, 3) : static_cast<int>(maskRotation);
    // Tag 103, for example, makes the chunk of piece 3, while 0 makes a whole food.
    const bool chunk = cutTag >= MASK_TAG && cutTag < MASK_TAG + BITES;
    if (!buildStencil(chunk)) return false;
    // Without a type or variant the food still succeeds, but has a stencil and no picture.
    if (type != FOOD_TYPE_NONE && variant != FOOD_VARIANT_NONE) {
        if (!buildPicture()) return false;
        if (chunk && !cutChunk(cutTag - MASK_TAG)) return false;
    }
    setRotation(rotation);
    return true;
}

// The clip and its six mask pieces, all turned by the mask rotation.
bool Food::buildStencil(bool chunk) {
    _clip = eng::ClippingNode::create();
    _stencil = eng::Node::create();
    if (!_clip || !_stencil) return false;
    _clip->setInverted(false);
    _clip->setAlphaThreshold(0);
    // The six pieces together cover the whole picture: until a bite takes one, clipping
    // changes no pixel.
    _clip->setStencilCoversChildren(!chunk);
    _clip->setPosition(0, 0);

    for (int k = 0; k < BITES; ++k) {
        eng::Sprite* mask = eng::Sprite::createWithSpriteFrameName(maskFrame(k));
        if (!mask) return false;
        mask->setPosition(0, 0);
        mask->setRotation(static_cast<float>(_maskRotation));
        _stencil->addChild(mask, 1, MASK_TAG + k);
        _masks[static_cast<size_t>(k)] = mask;
    }
    // Piece 2 stays out of the random draw, so it is still there for the last bite.
    for (int k : {0, 1, 3, 4, 5}) _pieces.push_back(_masks[static_cast<size_t>(k)]);

    _clip->setStencil(_stencil);
    addChild(_clip, 1);
    return true;
}

bool Food::buildPicture() {
    _picture = eng::Sprite::createWithSpriteFrameName("food_" + std::to_string(_type) + "_" + std::to_string(_variant) +
                                                      ".png");
    if (!_picture) return false;
    _picture->setPosition(0, 0);
    _clip->addChild(_picture, 10);
    setIgnoreAnchorPointForPosition(false);
    setContentSize(_picture->getContentSize());
    return true;
}

// A chunk shows only its piece's cut shape, a little off the middle.
bool Food::cutChunk(int piece) {
    // The six full pieces must be hidden, since any left visible would let more of the picture
    // show than the cut shape.
    for (eng::Sprite* mask : _masks) mask->setVisible(false);
    _cutPiece = eng::Sprite::createWithSpriteFrameName("mask_food_" + std::to_string(piece) + "_cut.png");
    if (!_cutPiece) return false;
    const float x = eng::random<float>(-5.0f, 5.0f);
    const float y = eng::random<float>(-5.0f, 5.0f);
    _cutPiece->setPosition(x, y);
    _cutPiece->setRotation(static_cast<float>(_maskRotation));
    _stencil->addChild(_cutPiece, 1);
    // Replaces the whole picture's size, so the chunk measures only as much as its cut shape.
    setContentSize(_cutPiece->getContentSize());
    return true;
}

namespace {

// The crumbs' palette colour; a food or variant outside the table has none (black).
VQColor crumbColor(FOOD_TYPE type, FOOD_VARIANT variant) {
    static_assert(std::size(FOOD_COLORS) == FOOD_KINDS && std::size(FOOD_COLORS[0]) == FOOD_VARIANTS);
    // Both indexes are checked before the table is read, as -1 is a possible value of each.
    if (type < 0 || type >= FOOD_KINDS || variant < 0 || variant >= FOOD_VARIANTS) return VQColor(-1);
    return FOOD_COLORS[type][variant];
}

} // namespace

void Food::makeCrumbs() {
    const eng::Rgb tint = VQColorManager::getColor3B(crumbColor(_type, _variant));
    // A new limit is drawn before every crumb: at least 5, at most 10, each extra one rarer.
    for (int count = 0; count < eng::random<int>(5, 10); ++count) {
        eng::Sprite* crumb = eng::Sprite::createWithSpriteFrameName("food_crumb.png");
        if (!crumb) return;
        const int x = eng::random<int>(-20, 20);
        const int y = eng::random<int>(-20, 20);
        crumb->setPosition(static_cast<float>(x), static_cast<float>(y));
        crumb->setRotation(static_cast<float>(eng::random<int>(0, 359)));
        crumb->setScale(eng::random<float>(0.2f, 1.0f));
        crumb->setColor(tint);
        addChild(crumb, 0);
        _crumbs.push_back(crumb);
    }
}

Food* Food::bite() {
    // Filled once and then kept, so later bites scatter nothing more.
    if (_crumbs.empty()) makeCrumbs();
    if (_bitesLeft < 1) return nullptr;
    --_bitesLeft;

    eng::Sprite* taken = nullptr;
    // The count is already lowered here: bites one to five see 5 down to 1 and draw from _pieces,
    // and the sixth sees 0 and takes piece 2.
    if (_bitesLeft >= 1 && !_pieces.empty()) {
        const size_t index = static_cast<size_t>(lrand48() % static_cast<long>(_pieces.size()));
        taken = _pieces[index];
        _pieces.erase(_pieces.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
        taken = _masks[LAST_PIECE];
    }
    taken->setVisible(false);
    // With a piece gone the stencil no longer covers the picture, so the clip must stop treating
    // it as covering.
    _clip->setStencilCoversChildren(false);
    return Food::createWithType(_type, _variant, getRotation(), static_cast<float>(_maskRotation), taken->getTag());
}
