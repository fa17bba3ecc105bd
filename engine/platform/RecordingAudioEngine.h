// An audio engine that makes no sound and records every call it gets, with the volumes that were
// in force at that moment. Tests install it to see what the game asked for.
// Owns: the list of calls. Does not touch any file or device.
#pragma once

#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"

namespace eng {

class RecordingAudioEngine final : public AudioEngine {
public:
    enum class Op {
        PreloadEffect,
        PlayEffect,
        PreloadMusic,
        PlayMusic,
        StopMusic,
        MusicVolume,
        EffectsVolume,
        PauseAll,
        ResumeAll,
    };

    struct Call {
        Op op;
        std::string file; // empty for the calls without a file
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float musicVolume = 0.0f;   // the music volume after this call
        float effectsVolume = 0.0f; // the effects volume after this call
    };

    const std::vector<Call>& calls() const { return _calls; }
    // The files of the calls of one kind, in call order.
    std::vector<std::string> files(Op op) const;
    void clear() { _calls.clear(); }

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
    Call& record(Op op, const std::string& file = {});

    std::vector<Call> _calls;
};

} // namespace eng
