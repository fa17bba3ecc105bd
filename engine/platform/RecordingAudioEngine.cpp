/*
 * Turns each audio request that reaches the overrides into one entry at the end of a list. They
 * all go through record(), which stamps the entry with the kind, the file and both volumes; the
 * play calls then add their own parameters.
 */
#include "engine/platform/RecordingAudioEngine.h"

namespace eng {

std::vector<std::string> RecordingAudioEngine::files(Op op) const {
    std::vector<std::string> out;
    for (const Call& call : _calls) {
        if (call.op == op) out.push_back(call.file);
    }
    return out;
}

RecordingAudioEngine::Call& RecordingAudioEngine::record(Op op, const std::string& file) {
    // The reference points into the vector and the next record() may move the entries, so callers
    // fill it in at once and don't keep it.
    Call& call = _calls.emplace_back();
    call.op = op;
    call.file = file;
    call.musicVolume = getBackgroundMusicVolume();
    call.effectsVolume = getEffectsVolume();
    return call;
}

void RecordingAudioEngine::doPreloadEffect(const std::string& file) { record(Op::PreloadEffect, file); }

void RecordingAudioEngine::doPlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    Call& call = record(Op::PlayEffect, file);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
}

void RecordingAudioEngine::doPreloadBackgroundMusic(const std::string& file) { record(Op::PreloadMusic, file); }

void RecordingAudioEngine::doPlayBackgroundMusic(const std::string& file, bool loop) {
    record(Op::PlayMusic, file).loop = loop;
}

void RecordingAudioEngine::doStopBackgroundMusic() { record(Op::StopMusic); }

// The parameter is ignored: record() asks the getter, so the entry shows the new volume only if
// the getter already returns it by now.
void RecordingAudioEngine::doSetBackgroundMusicVolume(float) { record(Op::MusicVolume); }

void RecordingAudioEngine::doSetEffectsVolume(float) { record(Op::EffectsVolume); }

void RecordingAudioEngine::doPauseAll() { record(Op::PauseAll); }

void RecordingAudioEngine::doResumeAll() { record(Op::ResumeAll); }

} // namespace eng
