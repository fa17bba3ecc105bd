// The audio engine: preloads and plays sound effects once, plays and loops one music track, and
// keeps separate music and effect volumes. It is a process-wide service reached through
// getInstance(); until a real back-end is installed with setInstance() a silent engine answers.
//
// The public operations are the same for every back-end: they clamp volumes, write the trace
// lines ("sfx", "music", "volume") and then hand over to the back-end's protected virtuals.
// Owns: the installed back-end. Does not own or resolve files itself; back-ends that read
// files look them up through FileUtils.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace eng {

class AudioEngine {
public:
    virtual ~AudioEngine();

    // The shared engine; a silent one until setInstance() installs another. Callers may keep the
    // pointer only while the installed engine stays the same, so install before first use.
    static AudioEngine* getInstance();
    // Installs `engine` as the shared one (nullptr goes back to the silent engine). The runtime
    // installs nullptr before it shuts SDL down, so that a device engine closes first.
    static void setInstance(std::unique_ptr<AudioEngine> engine);
    // Installs a device engine that opened after the game had started (the window runtime opens
    // the device once the first frame is up): it takes over what the game asked of the silent
    // engine until then, the volumes, the preloaded effects, the music playing and a pause, so
    // nothing requested early is lost. Effects already over are not played again.
    static void installLate(std::unique_ptr<AudioEngine> engine);

    // The platform's device engine, chosen by its entry (main.cpp, web/main.cpp) beside its other
    // backends; a runtime opens it once there is a device to play on. Without one, or when it
    // cannot open, the silent engine stays.
    using DeviceFactory = std::function<std::unique_ptr<AudioEngine>()>;
    static void setDeviceFactory(DeviceFactory factory);
    // Opens the chosen device engine and installs it as installLate does; false when there is no
    // factory or the engine did not open.
    static bool openDevice();

    // Loads an effect now so that playing it later does not wait for the disk.
    void preloadEffect(const std::string& file);
    // Starts an effect once (or looping). pitch 1 is the recorded pitch, pan -1..1 is left..right,
    // gain 0..1 scales this one play on top of the effects volume.
    void playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                    float gain = 1.0f);
    void preloadBackgroundMusic(const std::string& file);
    // Replaces whatever music plays with `file`, looping it when `loop` is true.
    void playBackgroundMusic(const std::string& file, bool loop);
    void stopBackgroundMusic();

    // Volumes are 0..1; values outside are clamped, a NaN counts as 0.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _musicVolume; }
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return _effectsVolume; }

    // Halts every sound while the app is in the background, and goes on where it stood.
    void pauseAll();
    void resumeAll();

protected:
    AudioEngine() = default;

    virtual void doPreloadEffect(const std::string& file) = 0;
    virtual void doPlayEffect(const std::string& file, bool loop, float pitch, float pan, float gain) = 0;
    virtual void doPreloadBackgroundMusic(const std::string& file) = 0;
    virtual void doPlayBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void doStopBackgroundMusic() = 0;
    virtual void doSetBackgroundMusicVolume(float volume) = 0;
    virtual void doSetEffectsVolume(float volume) = 0;
    virtual void doPauseAll() = 0;
    virtual void doResumeAll() = 0;

private:
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

} // namespace eng
