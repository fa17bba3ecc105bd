// The one way the game makes sound: names every effect by a VQSOUNDFX value, draws a random
// variant for the eating and drinking sounds, plays the theme, preloads every effect once, and
// applies the two stored switches (music off, sound off) by holding the engine's volumes at 0.
// Owns: the two switches. Does not own the audio engine (whichever shared one is installed at
// each call) nor the settings store.
#pragma once

#include <cstdint>
#include <string>

namespace eng {
class AudioEngine;
} // namespace eng

enum VQSOUNDFX : int32_t {
    SFX_BUTTON_CLICK = 5,
    SFX_BLANKET = 9,
    SFX_GRAB_PLATE = 10,
    SFX_PUT_PLATE = 11,
    SFX_GRAB_CUP = 12,
    SFX_PUT_CUP = 13,
    SFX_GRAB_FOOD_PLATE = 14,
    SFX_PUT_FOOD_PLATE = 15,
    SFX_THERMOS_GRAB = 16,
    SFX_THERMOS_PUT = 17,
    SFX_THERMOS_FILL = 18,
    SFX_FOOD_GRAB = 19,
    SFX_FOOD_PUT = 20,
    SFX_ANT_MUNCH = 21,
    SFX_LADYBUG_SIP = 22,
    SFX_FRIEND_TAPPED = 23,
    SFX_PEEP_MUNCH = 24,
    SFX_PEEP_SIP = 25,
    SFX_WIN = 26,
};

enum VQMUSIC : int32_t {
    MUSIC_THEME = 0,
};

class VQSoundManager {
public:
    // The manager of the whole run, built on the first call and never destroyed.
    static VQSoundManager* getInstance();

    VQSoundManager();
    // Takes the shared audio engine, reads the switches, sets both volumes and preloads every
    // effect. Install the real audio engine before the first call.
    bool init();

    void playSoundFX(VQSOUNDFX fx);
    void playBackgroundMusic(VQMUSIC music, bool loop);
    void setMusicVolume(float volume);
    void setSoundFXVolume(float volume);
    bool isMusicOff();
    bool isSoundOff();
    void setMusicOff(bool off);
    void setSoundOff(bool off);
    // Both switches at once, stored in one write.
    void setSwitchesOff(bool musicOff, bool soundOff);
    void saveDefaults();
    void preloadFiles();

private:
    // The file that `fx` plays now ("" for a value without a sound).
    static std::string fileForSoundFX(VQSOUNDFX fx);

    static eng::AudioEngine* audio();

    bool _musicOff;
    bool _soundOff;

    static VQSoundManager* _instance;
};
