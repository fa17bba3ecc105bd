// The audio engine of a run without an audio device: answers every call and makes no sound. It
// keeps what the game asked of it (the preloaded effects, the music and a pause) so that a device
// engine installed late (AudioEngine::installLate) takes it over. The engine AudioEngine answers
// with until a runtime installs another; owns only those records.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"

namespace eng {

class SilentAudioEngine final : public AudioEngine {
public:
    SilentAudioEngine() = default;

    // What the game asked for so far.
    struct Asked {
        std::vector<std::string> preloadedEffects;
        std::string musicPreloaded, musicPlaying;
        bool musicLoops = false, paused = false;
    };
    const Asked& getAsked() const { return _asked; }

protected:
    void doPreloadEffect(const std::string& file) override;
    void doPlayEffect(const std::string&, bool, float, float, float) override {}
    void doPreloadBackgroundMusic(const std::string& file) override { _asked.musicPreloaded = file; }
    void doPlayBackgroundMusic(const std::string& file, bool loop) override;
    void doStopBackgroundMusic() override { _asked.musicPlaying.clear(); }
    void doSetBackgroundMusicVolume(float) override {}
    void doSetEffectsVolume(float) override {}
    void doPauseAll() override { _asked.paused = true; }
    void doResumeAll() override { _asked.paused = false; }

private:
    Asked _asked;
};

} // namespace eng
