// The desktop audio engine on SDL2_mixer. Effects are decoded once into Mix_Chunks and kept;
// one Mix_Music plays at a time. Every effect plays on a channel of its own whose volume is the
// effects volume times the gain of that play, so changing the effects volume reaches sounds that
// are already playing.
// Paused (the app away), the device itself is closed on the desktop, because a paused SDL device
// still plays silence and keeps the machine's audio awake; on return it opens again, with the
// volumes as they were and the music going on from where it stood (effects cut off by the pause
// are not played again).
// Owns: the audio device (SDL audio subsystem and mixer), the chunks and the music.
// Does not change pitch: SDL2_mixer cannot, so every effect plays at its recorded pitch.
// Only one mixer engine exists at a time, because the mixer's device and channels are global.
#pragma once

#include <SDL_stdinc.h>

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
    // Closes the device, noting where the music stood; opens it again as it was. False when it
    // cannot open (said once): the engine then stays silent.
    void closeDevice();
    bool reopenDevice();

    std::unordered_map<std::string, Mix_Chunk*> _chunks;
    std::vector<float> _channelGain;
    Mix_Music* _music = nullptr;
    std::string _musicFile;
    bool _musicLoops = false;
    bool _deviceOpen = true;
    bool _musicToResume = false; // it played when the device closed
    double _musicPosition = 0;   // seconds into it then
    bool _reopenFailureReported = false;
    struct Format {
        int frequency = 0, channels = 0;
        Uint16 sampleFormat = 0;
        bool operator==(const Format&) const = default;
    } _format;
};

} // namespace eng
