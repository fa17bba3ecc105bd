/*
 * Synthesises short sound effects from oscillators, filtered noise, ringing modes and bubbles, and
 * lists them by file name in all(). An effect starts from a base layer or an empty Buffer, has
 * further layers mixed in at a start time in seconds and a gain, and ends in finish, which sets
 * its loudness and fades its edges. Builders such as glide, crunch, ceramic and slosh return plain
 * layers without finish, so that their callers decide the balance. Noise seeds are fixed numbers,
 * chosen apart so that layers of one effect do not share the same noise.
 */
#include "Effects.h"

#include <cmath>

namespace effects {

using synth::Buffer;
using synth::kRate;
using synth::Mode;

namespace {

double timeOf(size_t i) { return static_cast<double>(i) / kRate; }

// sweptNoise hands its envelope the current time and the whole length. The percussive envelopes
// ignore the length, so a thump or tick dies away equally fast in a burst of any duration.
float thumpEnvelope(double t, double) { return synth::percussive(t, 0.002, 0.03); }

float tickEnvelope(double t, double) { return synth::percussive(t, 0.0005, 0.004); }

float swellEnvelope(double t, double length) { return synth::bump(t, length * 0.35, length); }

float earlySwellEnvelope(double t, double length) { return synth::bump(t, length * 0.2, length); }

float streamEnvelope(double t, double length) { return synth::plateau(t, 0.06, 0.25, length); }

// A tone whose pitch glides exponentially from hzFrom to hzTo.
Buffer glide(synth::Wave wave, double hzFrom, double hzTo, double seconds, double attack, double decay) {
    Buffer out = synth::silence(seconds);
    synth::Oscillator osc(wave);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The exponent runs from 0 to 1, so equal times make equal musical steps: 900 to 1500 Hz
        // passes about 1162 Hz halfway, not 1200. Both pitches must be above zero.
        out[i] = osc.next(hzFrom * std::pow(hzTo / hzFrom, t / seconds)) * synth::percussive(t, attack, decay);
    }
    return out;
}

// A voiced syllable: a buzzing source through two formant band-passes, like a mouth saying "om".
Buffer syllable(double hz, double formant1, double formant2, double seconds) {
    Buffer out = synth::silence(seconds);
    synth::Oscillator source(synth::Wave::Saw);
    synth::Biquad low(synth::FilterKind::BandPass, formant1, 4.0);
    synth::Biquad high(synth::FilterKind::BandPass, formant2, 5.0);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The pitch arches up by 8% and comes back: a 150 Hz voice reaches 162 Hz halfway through.
        const float x = source.next(hz * (1.0 + 0.08 * std::sin(synth::kPi * t / seconds)));
        // Both filters carry state from sample to sample, so each must run exactly once per
        // sample, in order.
        out[i] = (low.process(x) + 0.5f * high.process(x)) * synth::bump(t, seconds * 0.3, seconds);
    }
    return out;
}

// A crisp little crunch: a burst of band-passed noise with a tick at its front.
Buffer crunch(double hz, double seconds, uint32_t seed) {
    // The decay is a quarter of the length, 12.5 ms for a crunch of 0.05 s.
    Buffer out = synth::sweptNoise(seconds, hz, hz * 0.8, 2.5, seed,
                                   [](double t, double length) { return synth::percussive(t, 0.002, length / 4); });
    // The shifted seed gives the tick other noise than the body. With antMunch's seeds 81 to 83
    // the ticks take 88 to 90, clear of every body.
    synth::mixInto(out, synth::sweptNoise(0.02, hz * 1.5, hz * 1.5, 1.0, seed + 7, tickEnvelope), 0.0, 0.6f);
    return out;
}

// Must be the last step of an effect. Since the loudness of the whole mix is set here, the gains
// inside an effect only matter relative to each other. The short fades keep the sound from
// clicking where it starts and stops.
Buffer finish(Buffer sound, float loudness) {
    synth::normalize(sound, loudness);
    synth::fadeEdges(sound, 0.001, 0.01);
    return sound;
}

// A short ring with a quick upward chirp over it; the chirp ends at 0.08 s, inside the 0.12 s of
// the modes.
Buffer buttonClick() {
    Buffer out = synth::modes({{1800, 1.0, 0.012}, {2700, 0.5, 0.008}}, 0.12);
    synth::mixInto(out, glide(synth::Wave::Sine, 900, 1500, 0.08, 0.001, 0.025), 0.0, 0.8f);
    return finish(out, 0.6f);
}

Buffer blanket() {
    // A soft, dark whoosh of cloth through the air, with a little rustle on top.
    Buffer out = synth::sweptNoise(0.75, 220, 800, 0.9, 11, swellEnvelope);
    // The rustle runs from 0.1 to 0.6 s and falls in pitch while the whoosh under it rises.
    synth::mixInto(out, synth::sweptNoise(0.5, 1600, 700, 1.5, 12, earlySwellEnvelope), 0.1, 0.2f);
    // The cloth settles on the table.
    synth::mixInto(out, glide(synth::Wave::Sine, 140, 70, 0.15, 0.004, 0.05), 0.55, 0.5f);
    // Both settling layers start at 0.55 s and last 0.15 s, so they end at 0.7 s, inside the 0.75
    // s whoosh.
    synth::mixInto(out, synth::sweptNoise(0.15, 300, 200, 0.8, 13, thumpEnvelope), 0.55, 0.6f);
    return finish(out, 0.6f);
}

// A struck ring with a 20 ms noise tick at its front for the contact. `ring` gives the object its
// pitch, so plates and cups differ mainly in that list.
Buffer ceramic(const std::vector<Mode>& ring, double seconds, uint32_t seed) {
    Buffer out = synth::modes(ring, seconds);
    synth::mixInto(out, synth::sweptNoise(0.02, 6000, 6000, 0.8, seed, tickEnvelope), 0.0, 0.5f);
    return out;
}

Buffer grabPlate() {
    Buffer out = ceramic({{2350, 1.0, 0.09}, {3720, 0.6, 0.06}, {5530, 0.4, 0.04}, {7810, 0.2, 0.03}}, 0.35, 21);
    // A fainter second touch 70 ms later, tuned slightly off the first (2410 against 2350 Hz) so
    // that it does not sound like an echo.
    synth::mixInto(out, ceramic({{2410, 1.0, 0.05}, {3810, 0.5, 0.04}}, 0.2, 22), 0.07, 0.3f);
    return finish(out, 0.55f);
}

Buffer putPlate() {
    // These low modes are the thud on the table. The ceramic ring goes over them, and a dull noise
    // burst softens the contact.
    Buffer out = synth::modes({{420, 1.0, 0.05}, {980, 0.4, 0.04}}, 0.45);
    synth::mixInto(out, ceramic({{2100, 0.7, 0.12}, {3400, 0.45, 0.08}, {5100, 0.3, 0.05}}, 0.45, 23), 0.0);
    synth::mixInto(out, synth::sweptNoise(0.08, 500, 300, 0.8, 24, thumpEnvelope), 0.0, 0.6f);
    return finish(out, 0.7f);
}

// Built like grabPlate, but higher and shorter, for a smaller object.
Buffer grabCup() {
    Buffer out = ceramic({{3300, 1.0, 0.07}, {5200, 0.5, 0.05}, {7600, 0.3, 0.03}}, 0.3, 31);
    synth::mixInto(out, ceramic({{3420, 1.0, 0.03}}, 0.12, 32), 0.06, 0.25f);
    return finish(out, 0.45f);
}

// Only one low mode and no noise thump, which makes this a lighter landing than putPlate.
Buffer putCup() {
    Buffer out = synth::modes({{650, 0.6, 0.03}}, 0.35);
    synth::mixInto(out, ceramic({{2900, 1.0, 0.09}, {4600, 0.5, 0.06}, {6800, 0.3, 0.04}}, 0.35, 33), 0.0);
    return finish(out, 0.55f);
}

Buffer grabFoodPlate() {
    Buffer out = ceramic({{1500, 1.0, 0.12}, {2450, 0.6, 0.09}, {3900, 0.4, 0.06}}, 0.45, 41);
    // The rising noise is the lift. It runs from 0.05 to 0.3 s, while the ring below it lasts 0.45
    // s.
    synth::mixInto(out, synth::sweptNoise(0.25, 500, 2200, 1.0, 42, swellEnvelope), 0.05, 0.4f);
    return finish(out, 0.6f);
}

// The serving plate's metal lid: a cloche that rings on after its thud.
Buffer putFoodPlate() {
    // The upper modes stand at about 1.45, 2.29, 3.32 and 4.87 times the lowest. Ratios this far
    // from whole numbers sound like struck metal instead of a musical note.
    Buffer out = synth::modes(
        {{920, 1.0, 0.25}, {1330, 0.7, 0.2}, {2110, 0.5, 0.15}, {3050, 0.35, 0.1}, {4480, 0.2, 0.07}}, 0.7);
    synth::mixInto(out, glide(synth::Wave::Sine, 180, 120, 0.12, 0.002, 0.04), 0.0, 0.8f);
    synth::mixInto(out, synth::sweptNoise(0.03, 5000, 5000, 0.8, 43, tickEnvelope), 0.0, 0.5f);
    return finish(out, 0.55f);
}

// The pitch rises here and falls in foodPut, so picking up and putting down can be told apart by
// ear.
Buffer foodGrab() {
    Buffer out = glide(synth::Wave::Sine, 350, 950, 0.18, 0.004, 0.05);
    synth::mixInto(out, synth::sweptNoise(0.06, 1800, 2600, 1.5, 51, thumpEnvelope), 0.0, 0.3f);
    return finish(out, 0.6f);
}

Buffer foodPut() {
    Buffer out = glide(synth::Wave::Sine, 700, 230, 0.22, 0.003, 0.06);
    synth::mixInto(out, synth::sweptNoise(0.1, 900, 400, 1.0, 52, thumpEnvelope), 0.0, 0.45f);
    return finish(out, 0.6f);
}

// A little liquid moving in the thermos.
Buffer slosh(double seconds, uint32_t seed) {
    Buffer out = synth::silence(seconds);
    synth::Noise random(seed);
    for (int i = 0; i < 5; ++i) {
        // With random.next() between -1 and 1, the bubbles start within the first 60% of the time
        // (0 to 0.24 s of a 0.4 s slosh) at 300 to 600 Hz. Each bubble draws its time and then its
        // pitch from one generator, so reordering the draws changes the sound.
        const double at = (0.5 + 0.5 * random.next()) * seconds * 0.6;
        const double hz = 450 + 150 * random.next();
        synth::mixInto(out, synth::bubble(hz, 0.05, 0.8), at, 0.25f);
    }
    synth::mixInto(out, synth::sweptNoise(seconds * 0.8, 600, 900, 2.0, seed + 1, swellEnvelope), 0.0, 0.15f);
    return out;
}

Buffer thermosGrab() {
    Buffer out = synth::modes({{520, 1.0, 0.12}, {1410, 0.5, 0.08}, {2650, 0.25, 0.05}}, 0.45);
    // The liquid answers 40 ms after the touch and ends at 0.44 s, just inside the 0.45 s ring.
    synth::mixInto(out, slosh(0.4, 61), 0.04);
    return finish(out, 0.6f);
}

Buffer thermosPut() {
    // Lower modes than in thermosGrab, for the weight of the flask landing.
    Buffer out = synth::modes({{160, 1.0, 0.06}, {380, 0.6, 0.05}, {1150, 0.3, 0.04}}, 0.4);
    synth::mixInto(out, synth::sweptNoise(0.08, 400, 250, 0.8, 62, thumpEnvelope), 0.0, 0.7f);
    synth::mixInto(out, slosh(0.3, 63), 0.05, 0.7f);
    return finish(out, 0.7f);
}

// Pouring: a stream whose ring rises as the cup fills, with bubbles gurgling through it.
Buffer thermosFill() {
    const double seconds = 1.3;
    Buffer out = synth::sweptNoise(seconds, 600, 1700, 3.0, 71, streamEnvelope);
    synth::Noise random(72);
    for (int i = 0; i < 28; ++i) {
        // Bubbles start no later than 0.95 s and last at most 0.06 s, so the last is over by 1.01
        // s and the stream finishes alone.
        const double at = (0.5 + 0.5 * random.next()) * (seconds - 0.35);
        // The later a bubble starts, the higher it sounds: around 500 Hz at the start and 1012 Hz
        // at 0.95 s, each up to 15% off.
        const double hz = (500 + 700 * at / seconds) * (1.0 + 0.15 * random.next());
        synth::mixInto(out, synth::bubble(hz, 0.04 + 0.02 * (0.5 + 0.5 * random.next()), 1.2), at, 0.35f);
    }
    return finish(out, 0.55f);
}

// Insects are small: quick, high crunches and sips.
Buffer antMunch(const std::vector<double>& bites, double hz, bool squeak) {
    // Takes its length from the layers mixed in. `bites` holds start times in seconds and must not
    // be empty when `squeak` is set, because the squeak is placed after the last one.
    Buffer out;
    uint32_t seed = 81;
    for (double at : bites) synth::mixInto(out, crunch(hz, 0.05, seed++), at);
    if (squeak) synth::mixInto(out, glide(synth::Wave::Sine, 2600, 3400, 0.05, 0.005, 0.02), bites.back() + 0.07, 0.5f);
    // Adds no sound, only length: the bites of antMunch0 end at 0.16 s, and this brings the effect
    // to 0.3 s.
    synth::mixInto(out, synth::silence(0.3), 0.0, 0.0f);
    return finish(out, 0.45f);
}

Buffer antMunch0() { return antMunch({0.0, 0.11}, 4200, false); }
Buffer antMunch1() { return antMunch({0.0, 0.08, 0.16}, 3600, false); }
Buffer antMunch2() { return antMunch({0.0, 0.1}, 4700, true); }

Buffer ladybugSip(double hzFrom, double hzTo, int pulses, bool pip) {
    Buffer out;
    // The pulses share 0.24 s, so `pulses` must be at least 1. Two of them last 0.12 s each, and
    // the second starts at 0.14 s after a 20 ms gap.
    const double length = 0.24 / pulses;
    for (int i = 0; i < pulses; ++i) {
        const double at = i * (length + 0.02);
        synth::mixInto(out, synth::sweptNoise(length, hzFrom, hzTo, 4.0, 91 + i, swellEnvelope), at);
        synth::mixInto(out, glide(synth::Wave::Sine, hzFrom * 0.7, hzTo * 0.6, length, 0.01, length / 2), at, 0.15f);
    }
    // At 0.27 s the pip follows a sip of one pulse (over at 0.24 s) or two (0.26 s); three would
    // run into it.
    if (pip) synth::mixInto(out, glide(synth::Wave::Sine, 2200, 2900, 0.05, 0.003, 0.02), 0.27, 0.3f);
    return finish(out, 0.45f);
}

Buffer lbSip0() { return ladybugSip(1500, 4000, 1, false); }
Buffer lbSip1() { return ladybugSip(1800, 3600, 2, false); }
Buffer lbSip2() { return ladybugSip(1300, 3300, 1, true); }

// An insect shooed away: a springy boing that flies up and off.
Buffer friendTapped() {
    const double seconds = 0.5;
    Buffer out = synth::silence(seconds);
    synth::Oscillator osc(synth::Wave::Triangle);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The wobble, 18 times a second and up to 6% wide, dies away with a time constant of 0.2
        // s. The factor 4 below lifts the pitch two octaves, from 220 to 880 Hz.
        const double vibrato = 1.0 + 0.06 * std::sin(2 * synth::kPi * 18 * t) * std::exp(-t / 0.2);
        out[i] = osc.next(220 * std::pow(4.0, t / seconds) * vibrato) * synth::percussive(t, 0.005, 0.17);
    }
    synth::mixInto(out, synth::sweptNoise(0.35, 800, 4500, 1.5, 101, swellEnvelope), 0.08, 0.25f);
    return finish(out, 0.7f);
}

// Guests are bigger: "nom nom" with a crunch at every bite.
Buffer peepMunch(double hz, int chews, double formant) {
    Buffer out;
    const double chew = 0.16;
    for (int i = 0; i < chews; ++i) {
        const double at = i * (chew + 0.03);
        // Each chew is lower by 5% of the first pitch, so 175 Hz is followed by 166.25 and 157.5.
        // The crunches go the other way, at 1800, 2100 and 2400 Hz.
        synth::mixInto(out, syllable(hz * (1.0 - 0.05 * i), formant, formant * 2.1, chew), at);
        synth::mixInto(out, crunch(1800 + 300 * i, 0.07, 111 + i), at + 0.01, 0.5f);
    }
    return finish(out, 0.7f);
}

Buffer peepMunch0() { return peepMunch(150, 2, 620); }
Buffer peepMunch1() { return peepMunch(175, 3, 700); }
Buffer peepMunch2() { return peepMunch(135, 2, 540); }

Buffer peepSip(double hzFrom, double gulpAt, double gulpHz, bool ahh) {
    // The slurp lasts 0.3 s and climbs to 3.2 times its first pitch, 700 to 2240 Hz in peepSip0. A
    // gulpAt near 0.3 puts the swallow at its end.
    Buffer out = synth::sweptNoise(0.3, hzFrom, hzFrom * 3.2, 3.0, 121, swellEnvelope);
    synth::mixInto(out, synth::bubble(gulpHz, 0.12, 1.5), gulpAt, 0.9f);
    synth::mixInto(out, synth::modes({{gulpHz * 0.5, 0.5, 0.04}}, 0.1), gulpAt, 0.7f);
    // The sigh waits for the 0.12 s gulp to finish; in peepSip2 it starts at 0.46 s.
    if (ahh) synth::mixInto(out, syllable(210, 820, 1250, 0.28), gulpAt + 0.12, 0.8f);
    return finish(out, 0.7f);
}

Buffer peepSip0() { return peepSip(700, 0.32, 320, false); }
Buffer peepSip1() { return peepSip(850, 0.28, 380, false); }
Buffer peepSip2() { return peepSip(600, 0.34, 290, true); }

// A brassy note: a saw whose low-pass opens at the attack, with a little vibrato.
Buffer brass(double hz, double seconds) {
    Buffer out = synth::silence(seconds);
    synth::Oscillator osc(synth::Wave::Saw);
    synth::Biquad filter(synth::FilterKind::LowPass, hz * 2, 0.9);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = timeOf(i);
        // The cutoff starts at six times the note and sinks towards twice it: 2400 Hz down to 800
        // for a note of 400. That gives a bright attack and a mellower hold.
        const double opening = hz * (2.0 + 4.0 * std::exp(-t / 0.15));
        // The filter is retuned only every 32nd sample, which saves work. Sample 0 is one of them,
        // so the cutoff given to the constructor never shapes the sound.
        if (i % 32 == 0) filter.set(opening, 0.9);
        // The vibrato is 0.4% wide and grows in over the first 0.3 s, so the note starts steady.
        const double vibrato = 1.0 + 0.004 * std::sin(2 * synth::kPi * 5.5 * t) * std::min(1.0, t / 0.3);
        out[i] = filter.process(osc.next(hz * vibrato)) * synth::plateau(t, 0.02, seconds * 0.5, seconds);
    }
    return out;
}

Buffer win() {
    Buffer out;
    const double step = 0.12;
    const double notes[] = {67, 72, 76, 79}; // G4 C5 E5 G5, then the C major chord
    // Each note lasts 1.6 steps, 0.192 s, and so overlaps the next by 0.072 s.
    for (int i = 0; i < 4; ++i) synth::mixInto(out, brass(synth::midiHz(notes[i]), step * 1.6), i * step, 0.6f);
    const double chordAt = 4 * step;
    for (double note : {72.0, 76.0, 79.0, 84.0}) synth::mixInto(out, brass(synth::midiHz(note), 1.4), chordAt, 0.35f);
    synth::Noise random(131);
    for (int i = 0; i < 9; ++i) {
        // Sparkles fall between MIDI notes 96 and 108, at least an octave above the chord's top
        // note, 84.
        const double hz = synth::midiHz(96 + 12 * (0.5 + 0.5 * random.next()));
        synth::mixInto(out, synth::modes({{hz, 1.0, 0.12}, {hz * 2.76, 0.3, 0.05}}, 0.4), chordAt + i * 0.11, 0.12f);
    }
    // Silent room of 0.6 s after the chord, which ends at 1.88 s, for the reverb to ring out in.
    // It has to be mixed in before the reverb runs.
    synth::mixInto(out, synth::silence(0.6), chordAt + 1.4, 0.0f);
    synth::reverb(out, 0.25f, 0.8);
    return finish(out, 0.8f);
}

} // namespace

// The list is built on the first call and shared by later ones. It holds the functions themselves,
// so nothing is synthesised until a caller runs an entry.
const std::vector<Effect>& all() {
    static const std::vector<Effect> list = {
        {"buttonclick.mp3", buttonClick},
        {"blanket.mp3", blanket},
        {"grabPlate.mp3", grabPlate},
        {"putPlate.mp3", putPlate},
        {"grabCup.mp3", grabCup},
        {"putCup.mp3", putCup},
        {"grabFoodPlate.mp3", grabFoodPlate},
        {"putFoodPlate.mp3", putFoodPlate},
        {"foodGrab.mp3", foodGrab},
        {"foodPut.mp3", foodPut},
        {"thermosGrab.mp3", thermosGrab},
        {"thermosPut.mp3", thermosPut},
        {"thermosFill.mp3", thermosFill},
        {"antMunch0.mp3", antMunch0},
        {"antMunch1.mp3", antMunch1},
        {"antMunch2.mp3", antMunch2},
        {"lbSip0.mp3", lbSip0},
        {"lbSip1.mp3", lbSip1},
        {"lbSip2.mp3", lbSip2},
        {"friendTapped.mp3", friendTapped},
        {"peepMunch0.mp3", peepMunch0},
        {"peepMunch1.mp3", peepMunch1},
        {"peepMunch2.mp3", peepMunch2},
        {"peepSip0.mp3", peepSip0},
        {"peepSip1.mp3", peepSip1},
        {"peepSip2.mp3", peepSip2},
        {"win.mp3", win},
    };
    return list;
}

} // namespace effects
