// Puts the cross-promotion's class-level state back to a fresh launch between tests: no
// picture, no id, not ready, nothing decoding (a decode in progress is waited for).
#pragma once
#include "engine/core/Texture2D.h"
#include "grownups/VQAdsHome.h"
#include "support/TestPeer.h"

namespace testsupport {

inline void forgetAd() {
    TestPeer::adTexture().reset();
    TestPeer::adId().clear();
    TestPeer::adReady() = false;
    if (TestPeer::adDecoding().valid()) TestPeer::adDecoding().wait();
    TestPeer::adDecoding() = {};
    TestPeer::adDecodingId().clear();
}

} // namespace testsupport
