/*
 * Checks the game's sound files by decoding them through SDL_mixer and measuring the samples. The
 * list of names comes from the sound manager itself, run against a recording engine, so the checks
 * follow what the manager asks for. Each test opens a mixer engine first, because decoding depends
 * on its output rate, sample format and channel count. The tests then compare lengths, peaks and
 * whole sample vectors.
 */
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/RecordingAudioEngine.h"
#include "engine/platform/sdl/MixerAudioEngine.h"
#include "sound/VQSoundManager.h"
#include "tools/sound/Theme.h"

namespace {

using Op = eng::RecordingAudioEngine::Op;

// Every file the sound manager asks for: what it preloads, and the theme.
std::vector<std::string> filesTheGameNames() {
    // The recorder is installed before the manager is built, so that it receives the preload
    // requests. The names are copied out before the instance is set back to null, after which the
    // plain pointer must not be used.
    auto engine = std::make_unique<eng::RecordingAudioEngine>();
    eng::RecordingAudioEngine* recorder = engine.get();
    eng::AudioEngine::setInstance(std::move(engine));
    VQSoundManager manager;
    manager.init();
    manager.playBackgroundMusic(MUSIC_THEME, true);
    std::vector<std::string> files = recorder->files(Op::PreloadEffect);
    const auto music = recorder->files(Op::PlayMusic);
    files.insert(files.end(), music.begin(), music.end());
    eng::AudioEngine::setInstance(nullptr);
    return files;
}

struct Decoded {
    std::vector<float> mono; // -1..1
    double seconds = 0.0;
};

class SoundFilesTest : public ::testing::Test {
protected:
    // Runs once for the suite, before an audio device is opened. The last setenv argument, 0,
    // leaves a driver already chosen in the environment in place.
    static void SetUpTestSuite() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        eng::FileUtils::getInstance()->setSearchPaths({PICNIC_RESOURCES_DIR "/audio"});
    }
    void SetUp() override {
        engine = eng::MixerAudioEngine::create();
        ASSERT_NE(engine, nullptr);
        // Mix_QuerySpec returns how often the device has been opened, so 1 also proves that no
        // earlier opening is left over. The three values filled in here are what decode calculates
        // with.
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        // decode reads the raw buffer as signed 16-bit samples in native byte order; another
        // format would turn its numbers into nonsense.
        ASSERT_EQ(format, AUDIO_S16SYS);
    }

    // Decodes a file the way the engine does and folds it to mono.
    Decoded decode(const std::string& file) {
        Decoded out;
        const std::string path = eng::FileUtils::getInstance()->fullPathForFilename(file);
        EXPECT_FALSE(path.empty()) << file;
        // Mix_LoadWAV converts to the open device's format, so the buffer has the queried rate and
        // channels, not those of the file.
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        EXPECT_NE(chunk, nullptr) << file << ": " << Mix_GetError();
        // The expectation above does not end the test, so a failed load returns no samples and 0
        // seconds.
        if (!chunk) return out;
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen counts bytes: with two channels, 176400 bytes are 88200 samples or 44100 frames.
        const size_t frames = chunk->alen / sizeof(Sint16) / channels;
        out.mono.resize(frames);
        for (size_t i = 0; i < frames; ++i) {
            float sum = 0.0f;
            for (int c = 0; c < channels; ++c) sum += samples[i * channels + c];
            // Averages the channels and scales to -1..1: a stereo frame of 16384 and 0 becomes
            // 0.25.
            out.mono[i] = sum / channels / 32768.0f;
        }
        out.seconds = static_cast<double>(frames) / frequency;
        Mix_FreeChunk(chunk);
        return out;
    }

    // Largest absolute sample in [from, to), with the end cut to the vector's size; an empty range
    // gives 0.
    static float peakOf(const std::vector<float>& mono, size_t from, size_t to) {
        float peak = 0.0f;
        for (size_t i = from; i < to && i < mono.size(); ++i) peak = std::max(peak, std::fabs(mono[i]));
        return peak;
    }

    std::unique_ptr<eng::MixerAudioEngine> engine;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

TEST_F(SoundFilesTest, EveryFileTheGameNamesLoadsAndIsAudibleAndOfASensibleLength) {
    const std::vector<std::string> files = filesTheGameNames();
    // 27 preloaded effects and the theme. A fixed count keeps an empty or shortened list from
    // passing the loop below unnoticed.
    ASSERT_EQ(files.size(), 28u);
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Decoded sound = decode(file);
        const bool isTheme = file == "theme.mp3";
        if (isTheme) {
            EXPECT_GE(sound.seconds, 30.0);
            EXPECT_LE(sound.seconds, 90.0);
        } else {
            EXPECT_GE(sound.seconds, 0.08);
            EXPECT_LE(sound.seconds, 3.0);
            // Effects must also load through the engine's own path; the theme is played as music
            // and skips this.
            engine->preloadEffect(file);
            EXPECT_TRUE(engine->isEffectLoaded(file));
        }
        EXPECT_GT(peakOf(sound.mono, 0, sound.mono.size()), 0.2f);
        EXPECT_LT(peakOf(sound.mono, 0, sound.mono.size()), 1.0f) << "no clipping";
    }
}

TEST_F(SoundFilesTest, NoTwoSoundsAreTheSame) {
    std::map<std::string, std::vector<float>> sounds;
    for (const std::string& file : filesTheGameNames()) sounds[file] = decode(file).mono;
    for (auto a = sounds.begin(); a != sounds.end(); ++a) {
        // Starting after a compares each pair once and no sound with itself.
        for (auto b = std::next(a); b != sounds.end(); ++b) {
            EXPECT_NE(a->second, b->second) << a->first << " and " << b->first;
        }
    }
}

TEST_F(SoundFilesTest, ThemeLoopsWithoutAGapOrAClick) {
    const Decoded theme = decode("theme.mp3");
    // The decoder drops the encoder's delay and padding: the loop is exactly the tune's length.
    EXPECT_NEAR(theme.seconds, theme::kSeconds, 0.005);
    // Both ends of the seam lie at near-silence, so jumping from the end to the start cannot click.
    const size_t edge = static_cast<size_t>(frequency) / 100;
    // The first 16 frames are checked here, and the last 10 ms below: edge is a hundredth of the
    // rate, 441 frames at 44100 Hz.
    EXPECT_LT(peakOf(theme.mono, 0, 16), 0.01f);
    EXPECT_LT(peakOf(theme.mono, theme.mono.size() - edge, theme.mono.size()), 0.01f);
    // ...while the tune itself is playing right after the start.
    EXPECT_GT(peakOf(theme.mono, 0, edge * 10), 0.1f);
}

} // namespace
