// Puts the cross-promotion's class-level state back to a fresh launch between tests: no
// picture, no id, not ready.
#pragma once
#include "engine/core/Texture2D.h"
#include "grownups/VQAdsHome.h"

namespace testsupport {

inline void forgetAd() {
    VQAdsHome::_adTexture.reset();
    VQAdsHome::_adId.clear();
    VQAdsHome::AD_READY = false;
}

} // namespace testsupport
