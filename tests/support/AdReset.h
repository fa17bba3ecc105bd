// Puts the cross-promotion's class-level state back to a fresh launch between tests: no
// picture, no id, not ready, nothing decoding (a decode in progress is waited for).
#pragma once
#include "engine/core/Texture2D.h"
#include "grownups/VQAdsHome.h"

namespace testsupport {

inline void forgetAd() {
    VQAdsHome::_adTexture.reset();
    VQAdsHome::_adId.clear();
    VQAdsHome::AD_READY = false;
    if (VQAdsHome::_decoding.valid()) VQAdsHome::_decoding.wait();
    VQAdsHome::_decoding = {};
    VQAdsHome::_decodingId.clear();
}

} // namespace testsupport
