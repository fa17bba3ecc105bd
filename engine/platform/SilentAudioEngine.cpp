/*
 * Records effect and music requests in _asked, where the latest music replaces the one before.
 */
#include "engine/platform/SilentAudioEngine.h"

#include <algorithm>

namespace eng {

void SilentAudioEngine::doPreloadEffect(const std::string& file) {
    // A repeated file is skipped, so the list keeps the order of first requests.
    if (std::find(_asked.preloadedEffects.begin(), _asked.preloadedEffects.end(), file) ==
        _asked.preloadedEffects.end())
        _asked.preloadedEffects.push_back(file);
}

void SilentAudioEngine::doPlayBackgroundMusic(const std::string& file, bool loop) {
    _asked.musicPlaying = file;
    _asked.musicLoops = loop;
}

} // namespace eng
