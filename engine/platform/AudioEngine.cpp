#include "engine/platform/AudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Answers every call and makes no sound: the engine of a run without an audio device.
class SilentAudioEngine final : public AudioEngine {
protected:
    void doPreloadEffect(const std::string&) override {}
    void doPlayEffect(const std::string&, bool, float, float, float) override {}
    void doPreloadBackgroundMusic(const std::string&) override {}
    void doPlayBackgroundMusic(const std::string&, bool) override {}
    void doStopBackgroundMusic() override {}
    void doSetBackgroundMusicVolume(float) override {}
    void doSetEffectsVolume(float) override {}
    void doPauseAll() override {}
    void doResumeAll() override {}
};

std::unique_ptr<AudioEngine>& installed() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f;  // also catches NaN
    return std::min(volume, 1.0f);
}

float clampPan(float pan) {
    if (!(pan == pan)) return 0.0f;
    return std::clamp(pan, -1.0f, 1.0f);
}

// A pitch must be a positive factor; anything else plays at the recorded pitch.
float checkedPitch(float pitch) {
    return (pitch > 0.0f && pitch < 100.0f) ? pitch : 1.0f;
}

}  // namespace

AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
    auto& engine = installed();
    if (!engine) engine = std::make_unique<SilentAudioEngine>();
    return engine.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    installed() = std::move(engine);
}

void AudioEngine::preloadEffect(const std::string& file) {
    doPreloadEffect(file);
}

void AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    trace("sfx %s", file.c_str());
    doPlayEffect(file, loop, checkedPitch(pitch), clampPan(pan), clampVolume(gain));
}

void AudioEngine::preloadBackgroundMusic(const std::string& file) {
    doPreloadBackgroundMusic(file);
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    trace("music %s", file.c_str());
    doPlayBackgroundMusic(file, loop);
}

void AudioEngine::stopBackgroundMusic() {
    doStopBackgroundMusic();
}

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

}  // namespace eng
