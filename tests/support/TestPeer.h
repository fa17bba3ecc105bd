// The tests' one way into the game's own fields: the game's classes name TestPeer their friend,
// and it answers, for a field name, that field of any object that has one (a reference, so a
// test can also set it up). The game itself never reads through it.
#pragma once
#include <cstdint>

#include "engine/base/Ref.h"

class GameApplication;
class VQAdsHome;

struct TestPeer {
// One field by name, of an object by pointer or held by an eng::RefPtr.
#define PICNIC_TEST_FIELD(name)                                                                                        \
    template <class T>                                                                                                 \
    static auto& name(T* object) {                                                                                     \
        return object->name;                                                                                           \
    }                                                                                                                  \
    template <class T>                                                                                                 \
    static auto& name(const eng::RefPtr<T>& object) {                                                                  \
        return object.get()->name;                                                                                     \
    }
    PICNIC_TEST_FIELD(_addons)
    PICNIC_TEST_FIELD(_answerButtons)
    PICNIC_TEST_FIELD(_ant)
    PICNIC_TEST_FIELD(_ants)
    PICNIC_TEST_FIELD(_background)
    PICNIC_TEST_FIELD(_base)
    PICNIC_TEST_FIELD(_basket)
    PICNIC_TEST_FIELD(_buttonHome)
    PICNIC_TEST_FIELD(_buttonRestart)
    PICNIC_TEST_FIELD(_closeButton)
    PICNIC_TEST_FIELD(_clothPlace)
    PICNIC_TEST_FIELD(_container)
    PICNIC_TEST_FIELD(_contentLayer)
    PICNIC_TEST_FIELD(_cookieBox)
    PICNIC_TEST_FIELD(_copyLine)
    PICNIC_TEST_FIELD(_cups)
    PICNIC_TEST_FIELD(_dots)
    PICNIC_TEST_FIELD(_draggedCloth)
    PICNIC_TEST_FIELD(_draggedCup)
    PICNIC_TEST_FIELD(_draggedFood)
    PICNIC_TEST_FIELD(_draggedFoodPlate)
    PICNIC_TEST_FIELD(_draggedPlate)
    PICNIC_TEST_FIELD(_draggedThermos)
    PICNIC_TEST_FIELD(_drink)
    PICNIC_TEST_FIELD(_face)
    PICNIC_TEST_FIELD(_fallingFood)
    PICNIC_TEST_FIELD(_foodPlate)
    PICNIC_TEST_FIELD(_gameOverBox)
    PICNIC_TEST_FIELD(_grabbedPlace)
    PICNIC_TEST_FIELD(_grownUpsButton)
    PICNIC_TEST_FIELD(_homeButton)
    PICNIC_TEST_FIELD(_icon)
    PICNIC_TEST_FIELD(_label)
    PICNIC_TEST_FIELD(_ladybug)
    PICNIC_TEST_FIELD(_ladybugLeft)
    PICNIC_TEST_FIELD(_ladybugRight)
    PICNIC_TEST_FIELD(_ladybugs)
    PICNIC_TEST_FIELD(_lid)
    PICNIC_TEST_FIELD(_logoBasket)
    PICNIC_TEST_FIELD(_logoHandle0)
    PICNIC_TEST_FIELD(_logoHandle1)
    PICNIC_TEST_FIELD(_logoImage)
    PICNIC_TEST_FIELD(_logoLayer)
    PICNIC_TEST_FIELD(_logoSign)
    PICNIC_TEST_FIELD(_logoText)
    PICNIC_TEST_FIELD(_music)
    PICNIC_TEST_FIELD(_newAppInfo)
    PICNIC_TEST_FIELD(_okButton)
    PICNIC_TEST_FIELD(_parentGate)
    PICNIC_TEST_FIELD(_picture)
    PICNIC_TEST_FIELD(_place)
    PICNIC_TEST_FIELD(_placeAreas)
    PICNIC_TEST_FIELD(_plate)
    PICNIC_TEST_FIELD(_plates)
    PICNIC_TEST_FIELD(_playButton)
    PICNIC_TEST_FIELD(_seeMoreButton)
    PICNIC_TEST_FIELD(_shadow)
    PICNIC_TEST_FIELD(_sky)
    PICNIC_TEST_FIELD(_sound)
    PICNIC_TEST_FIELD(_tableCloth)
    PICNIC_TEST_FIELD(_target)
    PICNIC_TEST_FIELD(_textLabel)
    PICNIC_TEST_FIELD(_thermos)
    PICNIC_TEST_FIELD(_thermosHome)
    PICNIC_TEST_FIELD(_thermosTouchId)
    PICNIC_TEST_FIELD(_titleLabel)
    PICNIC_TEST_FIELD(_top)
    PICNIC_TEST_FIELD(_touchedNodes)
    PICNIC_TEST_FIELD(_towerDefenseManager)
    PICNIC_TEST_FIELD(_visibleSize)
    PICNIC_TEST_FIELD(_waitingFood)
#undef PICNIC_TEST_FIELD

    // The application's process-wide values, which each test starts afresh, and the
    // cross-promotion's fetched picture, its app id and the picture still decoding. Templates,
    // so that only the tests that use them include the classes' headers.
    template <class App = GameApplication>
    static bool& euCookie() {
        return App::_EU_COOKIE;
    }
    template <class App = GameApplication>
    static int32_t& adCount() {
        return App::adCount;
    }
    template <class Ads = VQAdsHome>
    static auto& adTexture() {
        return Ads::_adTexture;
    }
    template <class Ads = VQAdsHome>
    static auto& adId() {
        return Ads::_adId;
    }
    template <class Ads = VQAdsHome>
    static auto& adReady() {
        return Ads::AD_READY;
    }
    template <class Ads = VQAdsHome>
    static auto& adDecoding() {
        return Ads::_decoding;
    }
    template <class Ads = VQAdsHome>
    static auto& adDecodingId() {
        return Ads::_decodingId;
    }
};
