/*
 * Checks the shared audio engine through a recorder that stands in for a sound device and keeps a
 * list of the calls that reach it. The fixture tests drive the recorder directly and then read
 * back its volumes, its call list or the captured log. The late-install tests begin with the
 * silent engine, make requests of it, and look at what a device engine installed afterwards
 * receives. The installed engine, the device factory and the trace switch are shared by the whole
 * process, so the tests put them back before they end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/RecordingAudioEngine.h"

using eng::AudioEngine;
using eng::RecordingAudioEngine;
using Op = RecordingAudioEngine::Op;

namespace {

// Installs a recording engine for one test and puts the silent one back afterwards.
class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto engine = std::make_unique<RecordingAudioEngine>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty. It
        // is good for as long as the recorder stays installed.
        recorder = engine.get();
        AudioEngine::setInstance(std::move(engine));
    }
    void TearDown() override {
        AudioEngine::setInstance(nullptr);
        // One test turns tracing on. Switching it off here rather than in that test keeps trace
        // lines out of the later tests' captures even when an assertion ends the test early.
        eng::setTraceEnabled(false);
    }
    RecordingAudioEngine* recorder = nullptr;
};

TEST_F(AudioEngineTest, SharedEngineIsTheInstalledOneAndFallsBackToSilence) {
    EXPECT_EQ(AudioEngine::getInstance(), recorder);
    // From here on the test uses what getInstance returns and no longer recorder, because
    // ownership of the recorder went to the shared slot that is being emptied.
    AudioEngine::setInstance(nullptr);
    AudioEngine* silent = AudioEngine::getInstance();
    ASSERT_NE(silent, nullptr);
    // The cast gives null for an object of another type, and the pointer itself was shown to be
    // non-null above, so null here means a different engine has taken over.
    EXPECT_EQ(dynamic_cast<RecordingAudioEngine*>(silent), nullptr);
    // The silent engine still keeps the volumes it was given.
    silent->setBackgroundMusicVolume(0.25f);
    silent->playEffect("x.mp3");
    EXPECT_FLOAT_EQ(silent->getBackgroundMusicVolume(), 0.25f);
}

TEST_F(AudioEngineTest, VolumesAreClampedToZeroToOne) {
    struct Case {
        float given;
        float kept;
    };
    // Values outside the range go to the nearer end: -0.3 is kept as 0 and 1.7 as 1. NaN has no
    // nearer end and counts as 0, so a broken value silences rather than blares.
    const Case cases[] = {
        {0.5f, 0.5f},
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {-0.3f, 0.0f},
        {1.7f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
    };
    for (const Case& c : cases) {
        recorder->setBackgroundMusicVolume(c.given);
        recorder->setEffectsVolume(c.given);
        EXPECT_FLOAT_EQ(recorder->getBackgroundMusicVolume(), c.kept) << c.given;
        EXPECT_FLOAT_EQ(recorder->getEffectsVolume(), c.kept) << c.given;
        // Each recorded call carries the effects volume of its moment. setEffectsVolume ran last,
        // so the newest record must already show the clamped value and not the one before it.
        EXPECT_FLOAT_EQ(recorder->calls().back().effectsVolume, c.kept) << c.given;
    }
}

TEST_F(AudioEngineTest, EffectArgumentsReachTheBackEndSanitised) {
    struct Case {
        float pitch, pan, gain;
        float wantPitch, wantPan, wantGain;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A pitch that is zero, negative or NaN becomes the normal 1. Pan is held between -1 and 1 and
    // gain between 0 and 1, with NaN giving 0 for both. In the third row pitch 0, pan 3 and gain 2
    // therefore arrive as 1, 1 and 1.
    const Case cases[] = {
        {1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f},     {1.5f, -0.5f, 0.25f, 1.5f, -0.5f, 0.25f},
        {0.0f, 3.0f, 2.0f, 1.0f, 1.0f, 1.0f},     {nan, nan, nan, 1.0f, 0.0f, 0.0f},
        {-2.0f, -9.0f, -1.0f, 1.0f, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        recorder->playEffect("a.mp3", true, c.pitch, c.pan, c.gain);
        const auto& call = recorder->calls().back();
        EXPECT_EQ(call.op, Op::PlayEffect);
        EXPECT_TRUE(call.loop);
        EXPECT_FLOAT_EQ(call.pitch, c.wantPitch);
        EXPECT_FLOAT_EQ(call.pan, c.wantPan);
        EXPECT_FLOAT_EQ(call.gain, c.wantGain);
    }
}

TEST_F(AudioEngineTest, TraceLinesNameFilesAndVolumesOnlyWhenTracing) {
    {
        // The inner block ends this capture before tracing is turned on, so the two halves of the
        // test do not share log lines.
        eng::LogCapture quiet;
        recorder->playEffect("win.mp3");
        recorder->setEffectsVolume(0.5f);
        EXPECT_TRUE(quiet.lines().empty());
    }
    eng::setTraceEnabled(true);
    eng::LogCapture capture;
    recorder->preloadEffect("blanket.mp3");
    recorder->playEffect("win.mp3");
    recorder->preloadBackgroundMusic("theme.mp3");
    recorder->playBackgroundMusic("theme.mp3", true);
    recorder->setBackgroundMusicVolume(0.1f);
    recorder->setEffectsVolume(0.0f);
    recorder->setEffectsVolume(1.0f);
    // Seven calls give five lines, because the two preloads leave no trace. Volumes are written in
    // their shortest form: 0.1f as 0.1 and 1.0f as 1.
    const std::vector<std::string> expected = {
        "trace: sfx win.mp3",  "trace: music theme.mp3", "trace: volume music 0.1",
        "trace: volume sfx 0", "trace: volume sfx 1",
    };
    EXPECT_EQ(capture.lines(), expected);
}

TEST_F(AudioEngineTest, RecorderKeepsCallsInOrderWithTheVolumesOfTheirMoment) {
    recorder->setEffectsVolume(0.0f);
    recorder->playEffect("a.mp3");
    recorder->setEffectsVolume(0.8f);
    recorder->playEffect("b.mp3");
    recorder->playBackgroundMusic("theme.mp3", false);
    recorder->stopBackgroundMusic();
    recorder->pauseAll();
    recorder->resumeAll();
    const auto& calls = recorder->calls();
    const std::vector<Op> ops = {Op::EffectsVolume, Op::PlayEffect, Op::EffectsVolume, Op::PlayEffect,
                                 Op::PlayMusic,     Op::StopMusic,  Op::PauseAll,      Op::ResumeAll};
    // This must stop the test on a mismatch, since the loop and the checks after it index into
    // calls.
    ASSERT_EQ(calls.size(), ops.size());
    for (size_t i = 0; i < ops.size(); ++i) EXPECT_EQ(calls[i].op, ops[i]) << i;
    // Entries 1 and 3 are the two plays. The first keeps volume 0 although the volume was raised
    // to 0.8 afterwards, so a record is a snapshot and not a view of the current state.
    EXPECT_FLOAT_EQ(calls[1].effectsVolume, 0.0f);
    EXPECT_FLOAT_EQ(calls[3].effectsVolume, 0.8f);
    EXPECT_FALSE(calls[4].loop);
    EXPECT_EQ(recorder->files(Op::PlayEffect), (std::vector<std::string>{"a.mp3", "b.mp3"}));
}

// The window runtime opens the device after the first frame: what the game asked before
// reaches the device engine then, but for effects that are long over.
TEST(AudioEngineInstallLateTest, TheDeviceEngineTakesOverWhatTheSilentOneWasAsked) {
    AudioEngine::setInstance(nullptr);
    AudioEngine* silent = AudioEngine::getInstance();
    silent->setBackgroundMusicVolume(0.5f);
    silent->setEffectsVolume(0.25f);
    silent->preloadEffect("click.mp3");
    // The same file is asked for twice on purpose: the device must be told to preload it once.
    silent->preloadEffect("click.mp3");
    silent->playEffect("click.mp3");
    silent->playBackgroundMusic("theme.mp3", true);
    silent->pauseAll();
    auto engine = std::make_unique<RecordingAudioEngine>();
    RecordingAudioEngine* device = engine.get();
    AudioEngine::installLate(std::move(engine));
    ASSERT_EQ(AudioEngine::getInstance(), device);
    // Exact comparison works here because 0.5 and 0.25 have exact binary forms and are handed over
    // unchanged.
    EXPECT_EQ(device->getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(device->getEffectsVolume(), 0.25f);
    std::vector<Op> ops;
    for (const auto& call : device->calls()) ops.push_back(call.op);
    // Volumes come first, so the music does not start at the wrong loudness, and the pause comes
    // last, so it also holds the music just started. The played click is absent, and its two
    // preloads have become one.
    EXPECT_EQ(ops,
              (std::vector<Op>{Op::MusicVolume, Op::EffectsVolume, Op::PreloadEffect, Op::PlayMusic, Op::PauseAll}));
    EXPECT_EQ(device->files(Op::PlayMusic), (std::vector<std::string>{"theme.mp3"}));
    // Index 3 is the PlayMusic entry in the order checked above; the loop flag has to survive the
    // handover too.
    EXPECT_TRUE(device->calls()[3].loop);

    // Music that was stopped again does not start.
    AudioEngine::setInstance(nullptr);
    AudioEngine::getInstance()->playBackgroundMusic("theme.mp3", true);
    AudioEngine::getInstance()->stopBackgroundMusic();
    engine = std::make_unique<RecordingAudioEngine>();
    device = engine.get();
    AudioEngine::installLate(std::move(engine));
    EXPECT_TRUE(device->files(Op::PlayMusic).empty());
    AudioEngine::setInstance(nullptr);
}

// The entry chooses the device engine; the runtime only asks for it. Without a choice, or when
// the chosen one cannot open, the silent engine plays on.
TEST(AudioEngineInstallLateTest, OpeningTheDeviceInstallsTheChosenEngineOrKeepsTheSilentOne) {
    AudioEngine::setInstance(nullptr);
    AudioEngine* silent = AudioEngine::getInstance();
    // With no factory set, openDevice must report false and leave the very same silent engine in
    // place, along with what it remembers.
    AudioEngine::setDeviceFactory(nullptr);
    EXPECT_FALSE(AudioEngine::openDevice());
    EXPECT_EQ(AudioEngine::getInstance(), silent);

    int opened = 0;
    AudioEngine::setDeviceFactory([&]() -> std::unique_ptr<AudioEngine> {
        ++opened;
        return nullptr;
    });
    EXPECT_FALSE(AudioEngine::openDevice()) << "no device to play on";
    // The factory was asked exactly once: a null result is not retried, and the earlier call
    // without a factory did not count.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(AudioEngine::getInstance(), silent);

    silent->playBackgroundMusic("theme.mp3", true);
    RecordingAudioEngine* device = nullptr;
    // The factory passes ownership on and leaves the raw pointer in device, which stays null if
    // openDevice never calls it.
    AudioEngine::setDeviceFactory([&] {
        auto engine = std::make_unique<RecordingAudioEngine>();
        device = engine.get();
        return engine;
    });
    EXPECT_TRUE(AudioEngine::openDevice());
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(AudioEngine::getInstance(), device);
    EXPECT_EQ(device->files(Op::PlayMusic), (std::vector<std::string>{"theme.mp3"})) << "taken over";
    // The factory refers to a local variable of this test, so it must be cleared before the test
    // returns.
    AudioEngine::setDeviceFactory(nullptr);
    AudioEngine::setInstance(nullptr);
}

} // namespace
