// The desktop audio engine on SDL2_mixer. Effects are decoded once into Mix_Chunks and kept;
// one Mix_Music plays at a time. Every effect plays on a channel of its own whose volume is the
// effects volume times the gain of that play, so changing the effects volume reaches sounds that
// are already playing.
// Owns: the audio device (SDL audio subsystem and mixer), the chunks and the music.
// Does not change pitch: SDL2_mixer cannot, so every effect plays at its recorded pitch.
// Only one mixer engine exists at a time, because the mixer's device and channels are global.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace eng {

class MixerAudioEngine final : public AudioEngine {
public:
    // Opens the audio device. Without one (or while another mixer engine lives) it writes one
    // warning line and returns nullptr, and the caller keeps the silent engine.
    static std::unique_ptr<MixerAudioEngine> create();
    ~MixerAudioEngine() override;

    MixerAudioEngine(const MixerAudioEngine&) = delete;
    MixerAudioEngine& operator=(const MixerAudioEngine&) = delete;

    // True once `file` has been decoded into a chunk that is ready to play.
    bool isEffectLoaded(const std::string& file) const;

protected:
    void doPreloadEffect(const std::string& file) override;
    void doPlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void doPreloadBackgroundMusic(const std::string& file) override;
    void doPlayBackgroundMusic(const std::string& file, bool loop) override;
    void doStopBackgroundMusic() override;
    void doSetBackgroundMusicVolume(float volume) override;
    void doSetEffectsVolume(float volume) override;
    void doPauseAll() override;
    void doResumeAll() override;

private:
    MixerAudioEngine();

    // The chunk of `file`, decoding it on first use; nullptr when it cannot be loaded (reported
    // once per file, and not tried again).
    Mix_Chunk* chunkFor(const std::string& file);
    bool loadMusic(const std::string& file);
    int freeChannel();
    void applyChannelVolume(int channel);

    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::vector<float> _channelGain;
    Mix_Music* _music = nullptr;
    std::string _musicFile;
};

} // namespace eng
