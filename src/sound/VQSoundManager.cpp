#include "sound/VQSoundManager.h"

#include "engine/base/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/SettingsStore.h"

namespace {

const char* const kMusicOffKey = "VQSoundManager_MusicOff";
const char* const kSoundOffKey = "VQSoundManager_SoundOff";
const char* const kThemeFile = "theme.mp3";

// Every effect file, in the order they are preloaded.
const char* const kEffectFiles[] = {
    "buttonclick.mp3",   "blanket.mp3",      "grabPlate.mp3",  "putPlate.mp3",   "grabCup.mp3",     "putCup.mp3",
    "grabFoodPlate.mp3", "putFoodPlate.mp3", "foodGrab.mp3",   "foodPut.mp3",    "thermosGrab.mp3", "thermosPut.mp3",
    "thermosFill.mp3",   "antMunch0.mp3",    "antMunch1.mp3",  "antMunch2.mp3",  "lbSip0.mp3",      "lbSip1.mp3",
    "lbSip2.mp3",        "friendTapped.mp3", "peepMunch0.mp3", "peepMunch1.mp3", "peepMunch2.mp3",  "peepSip0.mp3",
    "peepSip1.mp3",      "peepSip2.mp3",     "win.mp3",
};

// Three recordings of the same sound: "<stem>0.mp3".."<stem>2.mp3", one drawn at every play.
std::string variantOf(const char* stem) {
    return std::string(stem) + static_cast<char>('0' + eng::random<int>(0, 2)) + ".mp3";
}

// Each effect's file, or for the effects recorded three times the stem of their files.
struct EffectFile {
    VQSOUNDFX fx;
    const char* file;
    bool threeTakes;
};

constexpr EffectFile EFFECT_FILES[] = {
    {SFX_BUTTON_CLICK, "buttonclick.mp3", false},
    {SFX_BLANKET, "blanket.mp3", false},
    {SFX_GRAB_PLATE, "grabPlate.mp3", false},
    {SFX_PUT_PLATE, "putPlate.mp3", false},
    {SFX_GRAB_CUP, "grabCup.mp3", false},
    {SFX_PUT_CUP, "putCup.mp3", false},
    {SFX_GRAB_FOOD_PLATE, "grabFoodPlate.mp3", false},
    {SFX_PUT_FOOD_PLATE, "putFoodPlate.mp3", false},
    {SFX_THERMOS_GRAB, "thermosGrab.mp3", false},
    {SFX_THERMOS_PUT, "thermosPut.mp3", false},
    {SFX_THERMOS_FILL, "thermosFill.mp3", false},
    {SFX_FOOD_GRAB, "foodGrab.mp3", false},
    {SFX_FOOD_PUT, "foodPut.mp3", false},
    {SFX_ANT_MUNCH, "antMunch", true},
    {SFX_LADYBUG_SIP, "lbSip", true},
    {SFX_FRIEND_TAPPED, "friendTapped.mp3", false},
    {SFX_PEEP_MUNCH, "peepMunch", true},
    {SFX_PEEP_SIP, "peepSip", true},
    {SFX_WIN, "win.mp3", false},
};

} // namespace

VQSoundManager* VQSoundManager::_instance = nullptr;

VQSoundManager* VQSoundManager::getInstance() {
    if (!_instance) {
        _instance = new VQSoundManager();
        _instance->init();
    }
    return _instance;
}

// The engine installed now: the runtime may install the device engine after the manager exists,
// and tests swap engines, so no pointer to one is kept.
eng::AudioEngine* VQSoundManager::audio() { return eng::AudioEngine::getInstance(); }

VQSoundManager::VQSoundManager() : _musicOff(false), _soundOff(false) {}

bool VQSoundManager::init() {
    _musicOff = false;
    _soundOff = false;
    eng::SettingsStore* settings = eng::SettingsStore::getInstance();
    _musicOff = settings->getBoolForKey(kMusicOffKey, false);
    _soundOff = settings->getBoolForKey(kSoundOffKey, false);
    setMusicVolume(0.5f);
    setSoundFXVolume(1.0f);
    preloadFiles();
    return true;
}

std::string VQSoundManager::fileForSoundFX(VQSOUNDFX fx) {
    for (const EffectFile& entry : EFFECT_FILES)
        if (entry.fx == fx) return entry.threeTakes ? variantOf(entry.file) : entry.file;
    return {};
}

void VQSoundManager::playSoundFX(VQSOUNDFX fx) {
    const std::string file = fileForSoundFX(fx);
    if (file.empty()) return;
    audio()->playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void VQSoundManager::playBackgroundMusic(VQMUSIC, bool loop) {
    audio()->preloadBackgroundMusic(kThemeFile);
    audio()->playBackgroundMusic(kThemeFile, loop);
}

void VQSoundManager::setMusicVolume(float volume) { audio()->setBackgroundMusicVolume(_musicOff ? 0.0f : volume); }

void VQSoundManager::setSoundFXVolume(float volume) { audio()->setEffectsVolume(_soundOff ? 0.0f : volume); }

bool VQSoundManager::isMusicOff() { return _musicOff; }

bool VQSoundManager::isSoundOff() { return _soundOff; }

void VQSoundManager::setMusicOff(bool off) {
    _musicOff = off;
    audio()->setBackgroundMusicVolume(off ? 0.0f : 0.5f);
    saveDefaults();
}

void VQSoundManager::setSoundOff(bool off) {
    _soundOff = off;
    audio()->setEffectsVolume(off ? 0.0f : 1.0f);
    saveDefaults();
}

void VQSoundManager::setSwitchesOff(bool musicOff, bool soundOff) {
    _musicOff = musicOff;
    _soundOff = soundOff;
    audio()->setBackgroundMusicVolume(musicOff ? 0.0f : 0.5f);
    audio()->setEffectsVolume(soundOff ? 0.0f : 1.0f);
    saveDefaults();
}

void VQSoundManager::saveDefaults() {
    // Both in one write: a kill during it keeps both switches or neither.
    eng::SettingsStore::getInstance()->setBoolsForKeys({{kMusicOffKey, _musicOff}, {kSoundOffKey, _soundOff}});
}

void VQSoundManager::preloadFiles() {
    for (const char* file : kEffectFiles) audio()->preloadEffect(file);
}
