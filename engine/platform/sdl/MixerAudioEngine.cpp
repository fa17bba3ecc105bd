/*
 * Plays effects and music through the global SDL2_mixer device, called through the function table
 * that create() looks up; the table is null until then. An effect takes its decoded sound from
 * chunkFor and its place to play from freeChannel, while music has a single slot filled by
 * loadMusic. While the device is closed, effects are dropped and music is only noted; reopenDevice
 * then brings channels, volumes and music back.
 */
#include "engine/platform/sdl/MixerAudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/FileUtils.h"
#include "engine/platform/sdl/MixerLibrary.h"

namespace eng {

namespace {

constexpr int kChannels = 16;
constexpr int kFrequency = 44100;
constexpr int kBufferFrames = 1024;

bool g_engineAlive = false;
// SDL2_mixer's functions: looked up by create() before any engine exists.
const MixerLibrary* g_mixer = nullptr;
const MixerLibrary& mix() { return *g_mixer; }

// Scales 0 to 1 onto the mixer's 0 to 128, rounding to the nearest step: 0.3 gives 38.4 and so 38.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

std::string resolve(const std::string& file) { return FileUtils::getInstance()->fullPathForFilename(file); }

} // namespace

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::create() {
    if (g_engineAlive) {
        warn("audio: a mixer audio engine is already open; this one stays silent");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warn("audio: no audio device (%s); the game runs silent", SDL_GetError());
        return nullptr;
    }
    // Only with a device to play on: the mixer and its decoders are a good few libraries.
    std::string error;
    // Failures from here on must give the audio subsystem back, as no engine exists yet whose
    // destructor would do it.
    if (!g_mixer && !(g_mixer = mixerLibrary(error))) {
        warn("audio: no sound mixer (%s); the game runs silent", error.c_str());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if (mix().OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        warn("audio: no audio device (%s); the game runs silent", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    if ((mix().Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        warn("audio: no MP3 decoder (%s); sound files will not play", Mix_GetError());
    }
    mix().AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioEngine>(new MixerAudioEngine());
}

MixerAudioEngine::MixerAudioEngine() : _channelGain(kChannels, 1.0f) {
    g_engineAlive = true;
    // The device may open in another format than the one asked for; the real one is kept so that
    // reopenDevice can tell whether the chunks still fit.
    mix().QuerySpec(&_format.frequency, &_format.sampleFormat, &_format.channels);
    mix().VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
    for (int channel = 0; channel < kChannels; ++channel) applyChannelVolume(channel);
}

MixerAudioEngine::~MixerAudioEngine() {
    // Playback stops before its chunks and music are freed, and the device closes after them.
    // closeDevice may have closed it already, hence the check below.
    mix().HaltChannel(-1);
    mix().HaltMusic();
    if (_music) mix().FreeMusic(_music);
    for (auto& [file, chunk] : _chunks) {
        if (chunk) mix().FreeChunk(chunk);
    }
    if (_deviceOpen) mix().CloseAudio();
    mix().Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_engineAlive = false;
}

bool MixerAudioEngine::isEffectLoaded(const std::string& file) const {
    auto it = _chunks.find(file);
    return it != _chunks.end() && it->second != nullptr;
}

Mix_Chunk* MixerAudioEngine::chunkFor(const std::string& file) {
    auto it = _chunks.find(file);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    const std::string path = resolve(file);
    if (path.empty()) {
        warn("audio: no sound file \"%s\"", file.c_str());
    } else if (!(chunk = mix().LoadWAV(path.c_str()))) {
        warn("audio: cannot decode \"%s\" (%s)", path.c_str(), Mix_GetError());
    }
    _chunks.emplace(file, chunk);
    return chunk;
}

int MixerAudioEngine::freeChannel() {
    for (int channel = 0; channel < kChannels; ++channel) {
        if (!mix().Playing(channel)) return channel;
    }
    // Every channel is busy: the sound that started first makes way.
    const int oldest = mix().GroupOldest(-1);
    if (oldest >= 0) mix().HaltChannel(oldest);
    return oldest;
}

// With an effects volume of 0.5 and a gain of 0.5 the channel gets 0.25 of 128, which is 32.
void MixerAudioEngine::applyChannelVolume(int channel) {
    mix().Volume(channel, mixerVolume(getEffectsVolume() * _channelGain[channel]));
}

void MixerAudioEngine::doPreloadEffect(const std::string& file) {
    if (_deviceOpen) chunkFor(file); // away, a chunk cannot load (and would be taken for broken)
}

void MixerAudioEngine::doPlayEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    if (!_deviceOpen) return; // away: an effect now would be over by the return
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return;
    const int channel = freeChannel();
    if (channel < 0) return;
    _channelGain[channel] = gain;
    applyChannelVolume(channel);
    // Panning only turns the far side down: 0 gives 255 and 255, 0.5 gives 128 and 255, -1 gives
    // 255 and 0.
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    mix().SetPanning(channel, left, right);
    // For effects the count is of extra repeats, so 0 plays once; PlayMusic counts plays, so 1 is
    // once there. In both, -1 loops without end.
    if (mix().PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        warn("audio: cannot play \"%s\" (%s)", file.c_str(), Mix_GetError());
    }
}

// The old music is freed before the new file is looked up, so when this fails no music is loaded.
// Asking for the loaded file again keeps it as it is.
bool MixerAudioEngine::loadMusic(const std::string& file) {
    if (_music && file == _musicFile) return true;
    if (_music) {
        mix().FreeMusic(_music); // halts it first when it plays
        _music = nullptr;
        _musicFile.clear();
    }
    const std::string path = resolve(file);
    if (path.empty()) {
        warn("audio: no music file \"%s\"", file.c_str());
        return false;
    }
    _music = mix().LoadMUS(path.c_str());
    if (!_music) {
        warn("audio: cannot decode \"%s\" (%s)", path.c_str(), Mix_GetError());
        return false;
    }
    _musicFile = file;
    return true;
}

void MixerAudioEngine::doPreloadBackgroundMusic(const std::string& file) { loadMusic(file); }

void MixerAudioEngine::doPlayBackgroundMusic(const std::string& file, bool loop) {
    if (!loadMusic(file)) return;
    _musicLoops = loop;
    if (!_deviceOpen) { // it starts on the return
        _musicToResume = true;
        _musicPosition = 0;
        return;
    }
    if (mix().PlayMusic(_music, loop ? -1 : 1) != 0) {
        warn("audio: cannot play \"%s\" (%s)", file.c_str(), Mix_GetError());
    }
}

void MixerAudioEngine::doStopBackgroundMusic() {
    // Without this, music stopped while the app is away would start again on the return.
    _musicToResume = false;
    mix().HaltMusic();
}

void MixerAudioEngine::doSetBackgroundMusicVolume(float volume) { mix().VolumeMusic(mixerVolume(volume)); }

void MixerAudioEngine::doSetEffectsVolume(float) {
    for (int channel = 0; channel < kChannels; ++channel) applyChannelVolume(channel);
}

void MixerAudioEngine::doPauseAll() {
    mix().Pause(-1);
    mix().PauseMusic();
#ifndef __EMSCRIPTEN__
    // The browser suspends a hidden page's audio itself, and a new one might need a tap.
    closeDevice();
#endif
}

void MixerAudioEngine::doResumeAll() {
    if (!reopenDevice()) return;
    mix().Resume(-1);
    mix().ResumeMusic();
}

void MixerAudioEngine::closeDevice() {
    if (!_deviceOpen) return;
    // Asked before the halts below, which would end the music. Paused music still counts as
    // playing, and a position the decoder cannot tell comes as -1, which max turns into 0.
    _musicToResume = _music && mix().PlayingMusic();
    _musicPosition = _musicToResume ? std::max(0.0, mix().GetMusicPosition(_music)) : 0;
    mix().HaltChannel(-1);
    mix().HaltMusic();
    mix().CloseAudio();
    _deviceOpen = false;
    trace("audio device closed");
}

bool MixerAudioEngine::reopenDevice() {
    if (_deviceOpen) return true;
    if (mix().OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        // The notes about the music are left as they are, so a later doResumeAll can still bring
        // it back.
        if (!_reopenFailureReported) warn("audio: cannot open the audio device again (%s); silent", Mix_GetError());
        _reopenFailureReported = true;
        return false;
    }
    _deviceOpen = true;
    trace("audio device opened");
    Format format;
    mix().QuerySpec(&format.frequency, &format.sampleFormat, &format.channels);
    if (!(format == _format)) {
        // The chunks were converted for the old format: they load again when next played.
        for (auto& [file, chunk] : _chunks) {
            if (chunk) mix().FreeChunk(chunk);
        }
        _chunks.clear();
        _format = format;
    }
    // A newly opened mixer has its default channels and volumes, so all sixteen are set up again
    // before the music starts.
    mix().AllocateChannels(kChannels);
    for (int channel = 0; channel < kChannels; ++channel) applyChannelVolume(channel);
    mix().VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
    // Seeking needs music that is already playing, so it starts first; at position 0 it simply
    // runs from the beginning.
    if (_musicToResume && _music && mix().PlayMusic(_music, _musicLoops ? -1 : 1) == 0 && _musicPosition > 0)
        mix().SetMusicPosition(_musicPosition);
    _musicToResume = false;
    return true;
}

} // namespace eng
