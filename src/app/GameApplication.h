// The one application object of the process. Keeps the two values the whole run shares: whether
// the user has closed the box about device identifiers (persisted) and how many games reached
// the result box since launch (not persisted). The launch sequence and the background and
// foreground calls of eng::Application are not here yet, so the class cannot be instantiated.
#pragma once
#include <cstdint>

#include "engine/platform/Application.h"

class GameApplication : public eng::Application {
public:
    // The settings key of the consent flag; absent reads as false.
    static constexpr const char* EU_COOKIE_KEY = "Skerrow_EUCOOKIE";

    // True once the box about device identifiers was closed; read from the settings at launch.
    static bool _EU_COOKIE;
    // Games that reached the result box since launch; picks the ad service at game over.
    static int32_t adCount;

    // Records that the box was closed: the flag and its setting become true.
    static void euCookieSeen();
};
