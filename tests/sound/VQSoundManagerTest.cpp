/*
 * Pins down how the sound manager turns game requests into audio engine calls. The manager under
 * test talks to a recording engine, and the tests read back the order, file names, volumes and
 * loop flags of its calls. The on/off switches travel through a settings file in a temporary
 * folder, which a test writes beforehand or has the manager write and a second manager read.
 * Managers are built inside the tests, after SetUp has installed the engine and the path, since
 * init already uses both.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/base/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/RecordingAudioEngine.h"
#include "engine/platform/SettingsStore.h"
#include "sound/VQSoundManager.h"

namespace fs = std::filesystem;
using eng::RecordingAudioEngine;
using Op = RecordingAudioEngine::Op;

namespace {

// Each test gets a recording audio engine and a settings file of its own.
class VQSoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, which is why the folder is set from the
        // string only after the call.
        std::string pattern = (fs::temp_directory_path() / "picnic-sound-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        savedSettingsPath = eng::SettingsStore::getInstance()->getFilePath();
        eng::SettingsStore::getInstance()->setFilePath((folder / "settings.txt").string());
        auto engine = std::make_unique<RecordingAudioEngine>();
        // The engine is handed over on the next line; recorder stays valid only while that
        // instance is installed.
        recorder = engine.get();
        eng::AudioEngine::setInstance(std::move(engine));
    }
    void TearDown() override {
        eng::AudioEngine::setInstance(nullptr);
        // The settings store is process-wide, so its former path goes back before the folder it
        // points into is deleted.
        eng::SettingsStore::getInstance()->setFilePath(savedSettingsPath);
        fs::remove_all(folder);
    }

    // Puts the switches on disk as an earlier run would have left them. Call it before init, which
    // reads them.
    void storeSwitches(bool musicOff, bool soundOff) {
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before the path is set again below. Setting the same path makes the store read the file
        // afresh.
        std::ofstream(folder / "settings.txt") << "VQSoundManager_MusicOff=" << (musicOff ? "true" : "false")
                                               << "\nVQSoundManager_SoundOff=" << (soundOff ? "true" : "false") << "\n";
        eng::SettingsStore::getInstance()->setFilePath((folder / "settings.txt").string());
    }

    fs::path folder;
    std::string savedSettingsPath;
    RecordingAudioEngine* recorder = nullptr;
};

struct Switches {
    bool musicOff;
    bool soundOff;
};
// The four combinations show that neither switch affects the other's volume.
const Switches kAllSwitches[] = {{false, false}, {true, false}, {false, true}, {true, true}};

TEST_F(VQSoundManagerTest, VolumesFollowTheCallersUnlessTheirSwitchIsOff) {
    for (const Switches& s : kAllSwitches) {
        SCOPED_TRACE(::testing::Message() << "musicOff " << s.musicOff << " soundOff " << s.soundOff);
        storeSwitches(s.musicOff, s.soundOff);
        VQSoundManager manager;
        // The same recorder serves all four rounds, so init has to set both volumes itself; values
        // left by the previous round would fail the checks below.
        ASSERT_TRUE(manager.init());
        EXPECT_EQ(manager.isMusicOff(), s.musicOff);
        EXPECT_EQ(manager.isSoundOff(), s.soundOff);
        // Without a switch, init starts music at half volume and effects at full volume.
        EXPECT_FLOAT_EQ(recorder->getBackgroundMusicVolume(), s.musicOff ? 0.0f : 0.5f);
        EXPECT_FLOAT_EQ(recorder->getEffectsVolume(), s.soundOff ? 0.0f : 1.0f);
        for (float volume : {0.1f, 0.5f, 1.0f}) {
            // With musicOff set, asking for 0.5 must still leave the music at 0, while the effects
            // follow their own switch.
            manager.setMusicVolume(volume);
            manager.setSoundFXVolume(volume);
            EXPECT_FLOAT_EQ(recorder->getBackgroundMusicVolume(), s.musicOff ? 0.0f : volume);
            EXPECT_FLOAT_EQ(recorder->getEffectsVolume(), s.soundOff ? 0.0f : volume);
        }
    }
}

TEST_F(VQSoundManagerTest, BuildingPreloadsEveryEffectOnceInOrderAndNoMusic) {
    VQSoundManager manager;
    manager.init();
    const std::vector<std::string> expected = {
        "buttonclick.mp3", "blanket.mp3",       "grabPlate.mp3",    "putPlate.mp3",  "grabCup.mp3",
        "putCup.mp3",      "grabFoodPlate.mp3", "putFoodPlate.mp3", "foodGrab.mp3",  "foodPut.mp3",
        "thermosGrab.mp3", "thermosPut.mp3",    "thermosFill.mp3",  "antMunch0.mp3", "antMunch1.mp3",
        "antMunch2.mp3",   "lbSip0.mp3",        "lbSip1.mp3",       "lbSip2.mp3",    "friendTapped.mp3",
        "peepMunch0.mp3",  "peepMunch1.mp3",    "peepMunch2.mp3",   "peepSip0.mp3",  "peepSip1.mp3",
        "peepSip2.mp3",    "win.mp3",
    };
    // Comparing whole vectors checks order and repeats too: a file preloaded twice or out of turn
    // fails.
    EXPECT_EQ(recorder->files(Op::PreloadEffect), expected);
    // The theme is left out at this point; playBackgroundMusic preloads it when it is first asked
    // for.
    EXPECT_TRUE(recorder->files(Op::PreloadMusic).empty());
    EXPECT_TRUE(recorder->files(Op::PlayEffect).empty());
    EXPECT_TRUE(recorder->files(Op::PlayMusic).empty());
}

TEST_F(VQSoundManagerTest, EachEffectPlaysItsFileOnceAtNormalPitchPanAndGain) {
    // Effects with one fixed file each. The four that pick among three files have a test of their
    // own.
    const std::pair<VQSOUNDFX, const char*> cases[] = {
        {SFX_BUTTON_CLICK, "buttonclick.mp3"},
        {SFX_BLANKET, "blanket.mp3"},
        {SFX_GRAB_PLATE, "grabPlate.mp3"},
        {SFX_PUT_PLATE, "putPlate.mp3"},
        {SFX_GRAB_CUP, "grabCup.mp3"},
        {SFX_PUT_CUP, "putCup.mp3"},
        {SFX_GRAB_FOOD_PLATE, "grabFoodPlate.mp3"},
        {SFX_PUT_FOOD_PLATE, "putFoodPlate.mp3"},
        {SFX_THERMOS_GRAB, "thermosGrab.mp3"},
        {SFX_THERMOS_PUT, "thermosPut.mp3"},
        {SFX_THERMOS_FILL, "thermosFill.mp3"},
        {SFX_FOOD_GRAB, "foodGrab.mp3"},
        {SFX_FOOD_PUT, "foodPut.mp3"},
        {SFX_FRIEND_TAPPED, "friendTapped.mp3"},
        {SFX_WIN, "win.mp3"},
    };
    VQSoundManager manager;
    manager.init();
    for (const auto& [fx, file] : cases) {
        // Drops the calls made by init and by the previous effect, so that the single call left is
        // the play.
        recorder->clear();
        manager.playSoundFX(fx);
        // Has to be fatal, because the next line reads element 0.
        ASSERT_EQ(recorder->calls().size(), 1u) << file;
        const auto& call = recorder->calls()[0];
        EXPECT_EQ(call.op, Op::PlayEffect);
        EXPECT_EQ(call.file, file);
        EXPECT_FALSE(call.loop);
        EXPECT_FLOAT_EQ(call.pitch, 1.0f);
        EXPECT_FLOAT_EQ(call.pan, 0.0f);
        EXPECT_FLOAT_EQ(call.gain, 1.0f);
    }
}

TEST_F(VQSoundManagerTest, VariantSoundsDrawAllThreeOfTheirFilesAndNoOther) {
    const std::pair<VQSOUNDFX, const char*> cases[] = {
        {SFX_ANT_MUNCH, "antMunch"},
        {SFX_LADYBUG_SIP, "lbSip"},
        {SFX_PEEP_MUNCH, "peepMunch"},
        {SFX_PEEP_SIP, "peepSip"},
    };
    // A fixed seed makes the random picks, and so the result, the same on each run.
    eng::seedRandom(7);
    VQSoundManager manager;
    manager.init();
    for (const auto& [fx, stem] : cases) {
        recorder->clear();
        // 200 plays for three files leave ample room for each to turn up.
        for (int i = 0; i < 200; ++i) manager.playSoundFX(fx);
        const auto played = recorder->files(Op::PlayEffect);
        EXPECT_EQ(played.size(), 200u);
        const std::set<std::string> distinct(played.begin(), played.end());
        const std::string s = stem;
        // Equal sets prove both halves: a variant that never played would be missing, and a stray
        // file would be extra.
        EXPECT_EQ(distinct, (std::set<std::string>{s + "0.mp3", s + "1.mp3", s + "2.mp3"}));
    }
}

TEST_F(VQSoundManagerTest, WithSoundOffEffectsStillStartButAtVolumeZero) {
    storeSwitches(false, true);
    VQSoundManager manager;
    manager.init();
    // Asks for full volume on purpose: the stored switch has to win over the request.
    manager.setSoundFXVolume(1.0f);
    // Two single-file effects and two with variants, so both ways of choosing a file are covered.
    for (VQSOUNDFX fx : {SFX_BUTTON_CLICK, SFX_PEEP_SIP, SFX_WIN, SFX_ANT_MUNCH}) manager.playSoundFX(fx);
    size_t plays = 0;
    for (const auto& call : recorder->calls()) {
        // The list also holds what init and the volume call produced, so only plays are counted
        // and checked.
        if (call.op != Op::PlayEffect) continue;
        ++plays;
        // The volume is the one recorded with the call, so it shows the level at the moment the
        // effect started.
        EXPECT_FLOAT_EQ(call.effectsVolume, 0.0f) << call.file;
    }
    EXPECT_EQ(plays, 4u);
}

// Each round starts from the switches the previous one stored. The second, for example, begins
// with music off and must bring it back to 0.5, and the last one turns both back on from off.
TEST_F(VQSoundManagerTest, SwitchesAreStoredSetTheirVolumeAndAreReadAtTheNextBuild) {
    struct Case {
        bool musicOff;
        bool soundOff;
        float musicVolume;
        float effectsVolume;
    };
    const Case cases[] = {
        {true, false, 0.0f, 1.0f},
        {false, true, 0.5f, 0.0f},
        {true, true, 0.0f, 0.0f},
        {false, false, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        VQSoundManager manager;
        manager.init();
        manager.setMusicVolume(0.1f); // the game's lowered volume is replaced by the switch's own
        manager.setMusicOff(c.musicOff);
        manager.setSoundOff(c.soundOff);
        // After the request for 0.1, switching music on gives 0.5 and not 0.1.
        EXPECT_FLOAT_EQ(recorder->getBackgroundMusicVolume(), c.musicVolume);
        EXPECT_FLOAT_EQ(recorder->getEffectsVolume(), c.effectsVolume);

        eng::SettingsStore::getInstance()->setFilePath((folder / "settings.txt").string()); // read afresh
        // A second manager stands for the next launch: it can know the switches only through the
        // settings.
        VQSoundManager next;
        next.init();
        EXPECT_EQ(next.isMusicOff(), c.musicOff);
        EXPECT_EQ(next.isSoundOff(), c.soundOff);
    }
}

TEST_F(VQSoundManagerTest, ThemeIsPreloadedThenPlayedLoopingAsAsked) {
    VQSoundManager manager;
    manager.init();
    // The second round shows that the preload is requested again on each play, even though the
    // theme was already asked for.
    for (bool loop : {true, false}) {
        recorder->clear();
        manager.playBackgroundMusic(MUSIC_THEME, loop);
        // Exactly two calls, preload first. The check is fatal because both elements are read
        // below.
        ASSERT_EQ(recorder->calls().size(), 2u);
        EXPECT_EQ(recorder->calls()[0].op, Op::PreloadMusic);
        EXPECT_EQ(recorder->calls()[0].file, "theme.mp3");
        EXPECT_EQ(recorder->calls()[1].op, Op::PlayMusic);
        EXPECT_EQ(recorder->calls()[1].file, "theme.mp3");
        EXPECT_EQ(recorder->calls()[1].loop, loop);
    }
}

TEST_F(VQSoundManagerTest, UnusedNumbersPlayNothing) {
    VQSoundManager manager;
    manager.init();
    // Without this, the preloads recorded by init would make the final check fail.
    recorder->clear();
    // Values with no sound behind them, including a negative one, must be ignored without reaching
    // the engine at all.
    for (int value : {0, 4, 6, 8, 27, -1}) manager.playSoundFX(static_cast<VQSOUNDFX>(value));
    EXPECT_TRUE(recorder->calls().empty());
}

} // namespace
