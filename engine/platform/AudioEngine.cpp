#include "engine/platform/AudioEngine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Answers every call and makes no sound: the engine of a run without an audio device. Keeps
// what a device engine installed late takes over.
class SilentAudioEngine final : public AudioEngine {
public:
    std::vector<std::string> preloadedEffects;
    std::string musicPreloaded, musicPlaying;
    bool musicLoops = false, paused = false;

protected:
    void doPreloadEffect(const std::string& file) override {
        if (std::find(preloadedEffects.begin(), preloadedEffects.end(), file) == preloadedEffects.end())
            preloadedEffects.push_back(file);
    }
    void doPlayEffect(const std::string&, bool, float, float, float) override {}
    void doPreloadBackgroundMusic(const std::string& file) override { musicPreloaded = file; }
    void doPlayBackgroundMusic(const std::string& file, bool loop) override {
        musicPlaying = file;
        musicLoops = loop;
    }
    void doStopBackgroundMusic() override { musicPlaying.clear(); }
    void doSetBackgroundMusicVolume(float) override {}
    void doSetEffectsVolume(float) override {}
    void doPauseAll() override { paused = true; }
    void doResumeAll() override { paused = false; }
};

std::unique_ptr<AudioEngine>& installedEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f; // also catches NaN
    return std::min(volume, 1.0f);
}

float clampPan(float pan) {
    if (!(pan == pan)) return 0.0f;
    return std::clamp(pan, -1.0f, 1.0f);
}

// A pitch must be a positive factor; anything else plays at the recorded pitch.
float checkedPitch(float pitch) { return (pitch > 0.0f && pitch < 100.0f) ? pitch : 1.0f; }

} // namespace

AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
    auto& engine = installedEngine();
    if (!engine) engine = std::make_unique<SilentAudioEngine>();
    return engine.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) { installedEngine() = std::move(engine); }

void AudioEngine::installLate(std::unique_ptr<AudioEngine> engine) {
    if (!engine) return;
    if (auto* silent = dynamic_cast<SilentAudioEngine*>(installedEngine().get())) {
        engine->_musicVolume = silent->_musicVolume;
        engine->_effectsVolume = silent->_effectsVolume;
        engine->doSetBackgroundMusicVolume(engine->_musicVolume);
        engine->doSetEffectsVolume(engine->_effectsVolume);
        for (const std::string& file : silent->preloadedEffects) engine->doPreloadEffect(file);
        if (!silent->musicPreloaded.empty()) engine->doPreloadBackgroundMusic(silent->musicPreloaded);
        if (!silent->musicPlaying.empty()) engine->doPlayBackgroundMusic(silent->musicPlaying, silent->musicLoops);
        if (silent->paused) engine->doPauseAll();
    }
    installedEngine() = std::move(engine);
}

void AudioEngine::preloadEffect(const std::string& file) { doPreloadEffect(file); }

void AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    trace("sfx %s", file.c_str());
    doPlayEffect(file, loop, checkedPitch(pitch), clampPan(pan), clampVolume(gain));
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) { doPreloadBackgroundMusic(file); }

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    trace("music %s", file.c_str());
    doPlayBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() { doStopBackgroundMusic(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = clampVolume(volume);
    trace("volume music %g", _musicVolume);
    doSetBackgroundMusicVolume(_musicVolume);
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume);
    trace("volume sfx %g", _effectsVolume);
    doSetEffectsVolume(_effectsVolume);
}

void AudioEngine::pauseAll() {
    trace("audio paused");
    doPauseAll();
}

void AudioEngine::resumeAll() {
    trace("audio resumed");
    doResumeAll();
}

} // namespace eng
