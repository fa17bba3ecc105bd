// The building blocks of the game's sounds: mono float buffers at one sample rate, oscillators,
// noise, envelopes, filters and a small reverb, plus the few ways to mix buffers together.
// Everything is deterministic: noise comes from seeded generators, so every build makes the
// same files. Owns nothing beyond the buffers it returns.
#pragma once

#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<float>;

int samplesFor(double seconds);
Buffer silence(double seconds);

// The frequency of a note: 69 is A4 (440 Hz), 60 is C4.
double midiHz(double note);

// A small, fast generator of white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : _state(seed ? seed : 1u) {}
    float next();

private:
    uint32_t _state;
};

// A band-limited-enough oscillator with a phase that survives frequency changes (sweeps).
enum class Wave { Sine, Triangle, Square, Saw };
class Oscillator {
public:
    explicit Oscillator(Wave wave, double phase = 0.0) : _wave(wave), _phase(phase) {}
    float next(double hz);

private:
    Wave _wave;
    double _phase; // 0..1
};

// A biquad of the usual cookbook kinds; set() may be called every sample for sweeps.
enum class FilterKind { LowPass, HighPass, BandPass };
class Biquad {
public:
    Biquad(FilterKind kind, double hz, double q) : _kind(kind) { set(hz, q); }
    void set(double hz, double q);
    float process(float x);

private:
    FilterKind _kind;
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// Envelopes, as functions of the time t in seconds since the start of the sound.
// A linear rise over `attack`, then an exponential fall with time constant `decay`.
float percussive(double t, double attack, double decay);
// Rises over `attack`, holds 1 until `length - release`, falls linearly to 0 at `length`.
float plateau(double t, double attack, double release, double length);
// A smooth bump from 0 up to 1 at `peak` and back to 0 at `length` (raised-cosine halves).
float bump(double t, double peak, double length);

// A ringing body: each mode is a decaying sine (struck ceramic, metal, wood).
struct Mode {
    double hz;
    double amplitude;
    double decay; // seconds to fall by 1/e
};
Buffer modes(const std::vector<Mode>& list, double seconds, double attack = 0.0005);

// A plucked string (Karplus-Strong): bright at first, mellowing as it dies away.
Buffer pluck(double hz, double seconds, double brightness, double sustain, uint32_t seed);

// Noise through a band-pass whose centre glides from hzFrom to hzTo, shaped by `envelope`.
Buffer sweptNoise(double seconds, double hzFrom, double hzTo, double q, uint32_t seed,
                  float (*envelope)(double t, double length));

// One drop of liquid: a sine whose pitch rises quickly (a bubble closing), as water makes.
Buffer bubble(double hz, double seconds, double rise);

// Mixing.
void mixInto(Buffer& target, const Buffer& source, double atSeconds, float gain = 1.0f);
void scale(Buffer& buffer, float gain);
float peak(const Buffer& buffer);
void normalize(Buffer& buffer, float targetPeak);
// Short raised-cosine fades so that a sound starts and ends at exactly zero.
void fadeEdges(Buffer& buffer, double fadeIn, double fadeOut);
// A soft room: a few combs and all-passes, `wet` mixed over the dry signal.
void reverb(Buffer& buffer, float wet, double roomSeconds);

} // namespace synth
