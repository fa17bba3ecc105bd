/*
 * Sanitises and traces audio requests, then forwards them to the installed back-end's virtuals.
 * One process-wide pointer holds that back-end and is filled with a silent engine on demand.
 * openDevice runs the stored factory and passes its engine to installLate, which replays what the
 * silent engine was asked before replacing it.
 */
#include "engine/platform/AudioEngine.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/SilentAudioEngine.h"

namespace eng {

namespace {

std::unique_ptr<AudioEngine>& installedEngine() {
    static std::unique_ptr<AudioEngine> engine;
    return engine;
}

AudioEngine::DeviceFactory& deviceFactory() {
    static AudioEngine::DeviceFactory factory;
    return factory;
}

float clampVolume(float volume) {
    if (!(volume > 0.0f)) return 0.0f; // also catches NaN
    return std::min(volume, 1.0f);
}

float clampPan(float pan) {
    // NaN is the only value unequal to itself. std::clamp would let it through, so it is centred
    // here.
    if (!(pan == pan)) return 0.0f;
    return std::clamp(pan, -1.0f, 1.0f);
}

// A pitch must be a positive factor; anything else plays at the recorded pitch.
float checkedPitch(float pitch) { return (pitch > 0.0f && pitch < 100.0f) ? pitch : 1.0f; }

} // namespace

AudioEngine::~AudioEngine() = default;

AudioEngine* AudioEngine::getInstance() {
    auto& engine = installedEngine();
    // This also runs after setInstance(nullptr), so callers always get an engine.
    if (!engine) engine = std::make_unique<SilentAudioEngine>();
    return engine.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) { installedEngine() = std::move(engine); }

void AudioEngine::installLate(std::unique_ptr<AudioEngine> engine) {
    // Null is ignored here, whereas setInstance takes it as a return to silence.
    if (!engine) return;
    // Only a silent engine has a record to hand over; any other is simply replaced.
    if (auto* silent = dynamic_cast<SilentAudioEngine*>(installedEngine().get())) {
        // Volumes go first, so music starts at the right level. Calling the do functions directly
        // avoids tracing requests a second time.
        engine->_musicVolume = silent->_musicVolume;
        engine->_effectsVolume = silent->_effectsVolume;
        engine->doSetBackgroundMusicVolume(engine->_musicVolume);
        engine->doSetEffectsVolume(engine->_effectsVolume);
        const SilentAudioEngine::Asked& asked = silent->getAsked();
        for (const std::string& file : asked.preloadedEffects) engine->doPreloadEffect(file);
        if (!asked.musicPreloaded.empty()) engine->doPreloadBackgroundMusic(asked.musicPreloaded);
        if (!asked.musicPlaying.empty()) engine->doPlayBackgroundMusic(asked.musicPlaying, asked.musicLoops);
        // Pausing comes last so that it also halts the music just started.
        if (asked.paused) engine->doPauseAll();
    }
    // This destroys the previous engine, so its record must be used before here.
    installedEngine() = std::move(engine);
}

void AudioEngine::setDeviceFactory(DeviceFactory factory) { deviceFactory() = std::move(factory); }

bool AudioEngine::openDevice() {
    if (!deviceFactory()) return false;
    std::unique_ptr<AudioEngine> engine = deviceFactory()();
    // A failed opening leaves the current engine in place.
    if (!engine) return false;
    installLate(std::move(engine));
    return true;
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
    // The clamped value is what the getter reports and the back-end receives: 1.5 becomes 1.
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
