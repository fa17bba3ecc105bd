// The one application object of the process. At launch it sets up the screen (design resolution,
// the art's scale folder), reads the consent flag, starts the cross-promotion download, runs the
// logo splash and starts the ad services; in the background the frame loop stops. Keeps the two
// values the whole run shares: whether the user has closed the box about device identifiers
// (persisted) and how many games reached the result box since launch (not persisted).
// Owns the built-in player of --autoplay when there is one.
#pragma once
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/platform/Application.h"
#include "game/AutoPlayer.h"

class GameApplication : public eng::Application {
public:
    GameApplication() = default;
    ~GameApplication() override;

    eng::SurfaceAttributes getSurfaceAttributes() const override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The art's resolution class for a frame this many pixels wide: its folder under Resources,
    // its content scale factor and the word the launch logs.
    struct ArtClass {
        const char* folder;
        float scale;
        const char* name;
    };
    static ArtClass artClassFor(float frameWidth);

    // The settings key of the consent flag; absent reads as false.
    static constexpr const char* EU_COOKIE_KEY = "Skerrow_EUCOOKIE";

    // True once the box about device identifiers was closed; read from the settings at launch.
    static bool isEuCookieSeen() { return _EU_COOKIE; }
    // Games that reached the result box since launch; picks the ad service at game over.
    static int32_t getAdCount() { return adCount; }
    static void countGameOver() { ++adCount; }

    // Records that the box was closed: the flag and its setting become true.
    static void euCookieSeen();

private:
    friend struct TestPeer;
    static bool _EU_COOKIE;
    static int32_t adCount;
    eng::RefPtr<AutoPlayer> _autoPlayer;
};
