/*
 * Runs the SDL_mixer engine against a real mixer on SDL's dummy driver, so no sound hardware is
 * needed. Each fixture test opens its own engine, asks it to play, pause or change volume, and
 * then questions SDL_mixer directly to see what took effect. The device belongs to one engine at a
 * time, so the engine of one test has to be gone before the next can open its own. The last test
 * works without the fixture, because it needs creation itself to fail.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/sdl/MixerAudioEngine.h"

using eng::MixerAudioEngine;

namespace {

class MixerAudioEngineTest : public ::testing::Test {
protected:
    // The final 0 in setenv keeps a driver already chosen in the environment; dummy is just the
    // default. It has to be set before create opens the audio device.
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/audio"});
        engine = MixerAudioEngine::create();
        ASSERT_NE(engine, nullptr);
    }

    // The channel that plays something, or -1.
    static int playingChannel() {
        // Passing -1 to Mix_AllocateChannels asks for the number of channels without changing it.
        for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
            if (Mix_Playing(channel)) return channel;
        }
        return -1;
    }

    // Destroying the engine at the end of a test frees the device; otherwise create would return
    // null in the next SetUp.
    std::unique_ptr<MixerAudioEngine> engine;
};

TEST_F(MixerAudioEngineTest, OnlyOneEngineOpensTheDevice) {
    eng::LogCapture capture;
    // The fixture's engine already holds the device, so a second one is refused with a single log
    // line.
    EXPECT_EQ(MixerAudioEngine::create(), nullptr);
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(MixerAudioEngineTest, VolumesReachTheMixerAndPlayingChannels) {
    engine->setBackgroundMusicVolume(0.5f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);

    engine->setEffectsVolume(1.0f);
    engine->playEffect("win.mp3", false, 1.0f, 0.0f, 0.5f);
    const int channel = playingChannel();
    ASSERT_GE(channel, 0);
    // The channel volume is effects volume times gain times MIX_MAX_VOLUME, which is 128: 1.0 *
    // 0.5 * 128 = 64. Halving the effects volume while it plays gives 0.5 * 0.5 * 128 = 32.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    engine->setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4) << "the gain of the play is kept";
    engine->setEffectsVolume(0.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
    EXPECT_TRUE(Mix_Playing(channel)) << "a silenced effect keeps playing";
}

TEST_F(MixerAudioEngineTest, EffectsAtVolumeZeroStillStart) {
    engine->setEffectsVolume(0.0f);
    engine->playEffect("win.mp3");
    const int channel = playingChannel();
    ASSERT_GE(channel, 0);
    // Skipping the play at volume 0 would leave nothing to hear if the volume were raised while
    // the effect was still running.
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
}

TEST_F(MixerAudioEngineTest, MissingFilesAreReportedOnceAndPlayNothing) {
    eng::LogCapture capture;
    engine->preloadEffect("nothere.mp3");
    engine->playEffect("nothere.mp3");
    engine->playEffect("nothere.mp3");
    engine->playBackgroundMusic("nomusic.mp3", true);
    EXPECT_FALSE(engine->isEffectLoaded("nothere.mp3"));
    EXPECT_EQ(playingChannel(), -1);
    EXPECT_FALSE(Mix_PlayingMusic());
    // Four calls give two lines: the preload and both plays of the missing effect share one, and
    // the missing music gets its own.
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(capture.contains("nothere.mp3"));
    EXPECT_TRUE(capture.contains("nomusic.mp3"));
}

TEST_F(MixerAudioEngineTest, MusicPlaysPausesResumesAndStops) {
    engine->playBackgroundMusic("theme.mp3", true);
    EXPECT_TRUE(Mix_PlayingMusic());
    engine->pauseAll();
    EXPECT_TRUE(Mix_PausedMusic());
    engine->resumeAll();
    EXPECT_FALSE(Mix_PausedMusic());
    engine->stopBackgroundMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
}

// Away, a paused device would still play silence (a laptop's audio never sleeps): the device
// closes. Back, it opens with the volumes as they were and the music where it stood.
TEST_F(MixerAudioEngineTest, AwayTheDeviceClosesAndBackTheMusicGoesOnWhereItStood) {
    // Mix_QuerySpec returns how many times the device has been opened, so 0 means it is closed.
    auto deviceOpen = [] {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        return Mix_QuerySpec(&frequency, &format, &channels) != 0;
    };
    engine->setBackgroundMusicVolume(0.5f);
    engine->setEffectsVolume(0.25f);
    engine->playBackgroundMusic("theme.mp3", true);
    std::this_thread::sleep_for(std::chrono::milliseconds(600)); // the dummy device plays in real time
    const double before = Mix_GetMusicPosition(nullptr);
    // After 0.6 seconds of play the position must be well past the 0.15 tolerance used below, or a
    // restart from the beginning could pass for a resume.
    ASSERT_GT(before, 0.2);

    engine->pauseAll();
    EXPECT_FALSE(deviceOpen());
    engine->playEffect("win.mp3"); // away, nothing plays
    engine->preloadEffect("thermosFill.mp3");
    // If the position ran on while away, it would now be about 0.6 seconds further, far outside
    // the tolerance.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));

    engine->resumeAll();
    ASSERT_TRUE(deviceOpen());
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_FALSE(Mix_PausedMusic());
    const double after = Mix_GetMusicPosition(nullptr);
    EXPECT_NEAR(after, before, 0.15) << "the music goes on from where it stood, not from the start or later";
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    // A freshly opened SDL_mixer has 8 channels, so the engine must ask for its 16 again each time
    // it reopens the device.
    EXPECT_EQ(Mix_AllocateChannels(-1), 16);
    engine->playEffect("thermosFill.mp3"); // preloaded while away: it still plays
    const int channel = playingChannel();
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
}

TEST_F(MixerAudioEngineTest, ManyEffectsAtOnceMakeTheOldestGiveWay) {
    for (int i = 0; i < 40; ++i) engine->playEffect(i % 2 ? "win.mp3" : "thermosFill.mp3");
    // With -1, Mix_Playing counts the busy channels. Forty plays are more than there are channels,
    // so all must be in use.
    EXPECT_EQ(Mix_Playing(-1), Mix_AllocateChannels(-1));
}

TEST(MixerAudioEngineNoDevice, ReportsOnceAndGivesNoEngine) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // The text is copied because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        eng::LogCapture capture;
        EXPECT_EQ(MixerAudioEngine::create(), nullptr);
        EXPECT_EQ(capture.lines().size(), 1u);
    }
    // A variable that was not set is removed again rather than left empty, since the two can mean
    // different things to SDL.
    old ? ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1) : ::unsetenv("SDL_AUDIODRIVER");
}

} // namespace
