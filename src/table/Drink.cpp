/*
 * Builds the liquid empty and hidden, fills it to the full level, then shrinks it sip by sip until
 * it is hidden and can be filled again. The level, the filled flag and the scale of _content
 * belong together: fill() sets them for a full drink and showLevel() follows every sip. Base,
 * waves and bubbles hang under _content and scale as one, while the add-ons are children of the
 * drink itself.
 */
#include "table/Drink.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/Random.h"

namespace {
// Scale of the liquid per level 0..6.
constexpr std::array<float, 7> LEVEL_SCALE{0.0f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
} // namespace

Drink* Drink::create() {
    auto* drink = new Drink();
    return eng::autoreleaseIfBuilt(drink, drink->init());
}

bool Drink::init() {
    if (!Layer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint({0, 0});

    _content = eng::Layer::create();
    _base = eng::Sprite::createWithSpriteFrameName("beverage_base.png");
    _waves = eng::Sprite::createWithSpriteFrameName("beverage_waves.png");
    _bubbles = eng::Sprite::createWithSpriteFrameName("beverage_bubbles.png");
    if (!_content || !_base || !_waves || !_bubbles) return false;
    _content->setIgnoreAnchorPointForPosition(false);
    _content->setAnchorPoint({0, 0});
    _content->setPosition(0, 0);
    addChild(_content, 1);

    _base->setPosition(0, 0);
    _content->addChild(_base, 10);
    _waves->setPosition(0, 0);
    _waves->setOpacity(55);
    _content->addChild(_waves, 20);
    _bubbles->setPosition(0, 0);
    _bubbles->setOpacity(25);
    _content->addChild(_bubbles, 30);

    _content->setContentSize(_base->getContentSize());
    setContentSize(_base->getContentSize());
    _content->setVisible(false);

    // Degrees per frame; the sign decides which way the picture turns.
    _bubbleSpin = eng::random<float>(-0.5f, 0.5f);
    _waveSpin = eng::random<float>(-0.3f, 0.3f);
    return true;
}

void Drink::fillWithType(DRINK_TYPE type, bool animated) {
    if (type == DRINK_TYPE_NONE || _isFilled) return;
    _type = type;
    _base->setColor(VQColorManager::getColor3B(drinkColorForType(type)));
    // Types 0 to 4 float two add-ons, so type 5 gets one.
    const int addonCount = (type >= 0 && type <= 4) ? 2 : 1;

    // A refill would otherwise pile new add-ons on those of the last filling.
    for (eng::Sprite* addon : _addons) removeChild(addon, true);
    _addons.clear();
    const std::string frame = "beverage_addon_" + std::to_string(type) + ".png";
    for (int i = 0; i < addonCount; ++i) {
        eng::Sprite* addon = eng::Sprite::createWithSpriteFrameName(frame);
        if (!addon) continue;
        const int x = eng::random<int>(-7, 7);
        const int y = eng::random<int>(-7, 7);
        addon->setPosition(static_cast<float>(x), static_cast<float>(y));
        addon->setRotation(static_cast<float>(eng::random<int>(0, 360)));
        addChild(addon, 2);
        _addons.push_back(addon);
    }

    fill(animated);
    // Updating goes on after the drink runs dry, so a refill must not schedule it again.
    if (!isUpdateScheduled()) scheduleUpdate();
}

void Drink::fill(bool animated) {
    _content->setVisible(true);
    _level = _maxLevel;
    _isFilled = true;
    _content->stopAllActions();
    if (animated) {
        _content->setScale(0.2f);
        _content->runAction(eng::ScaleTo::create(0.2f, 1.0f));
    } else {
        _content->setScale(1.0f);
    }
}

DrinkDrop* Drink::sip(int amount) {
    if (_level < 1) return nullptr;
    // A sip larger than the rest empties the drink: level 1 less 2 gives 0, not -1.
    _level = std::clamp(_level - amount, 0, _maxLevel);
    showLevel();
    return DrinkDrop::createWithType(_type);
}

void Drink::showLevel() {
    // A sip during the growing animation must not be undone by it.
    _content->stopAllActions();
    // The clamped level 0 to 6 indexes the seven scales directly, so level 4 gives 0.8; a higher
    // _maxLevel needs a longer table.
    _content->setScale(LEVEL_SCALE[static_cast<size_t>(_level)]);
    if (_level == 0) {
        _content->setVisible(false);
        _isFilled = false;
    }
}

DrinkDrop* Drink::getDrinkDrop() { return DrinkDrop::createWithType(_type); }

void Drink::update(float) {
    _bubbles->setRotation(_bubbles->getRotation() + _bubbleSpin);
    _waves->setRotation(_waves->getRotation() + _waveSpin);
}
