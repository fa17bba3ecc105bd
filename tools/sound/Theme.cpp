#include "Theme.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace theme {

using synth::Buffer;

namespace {

constexpr double kEighth = kBeatSeconds / 2;

// The tune in eighth notes, bar by bar: "note:length" with notes as name and octave, "r" a rest.
const char* const kMelody =
    "G4:1 C5:1 E5:2 G5:2 E5:2 | A5:2 G5:1 E5:1 C5:2 E5:2 | F5:2 A5:2 G5:1 F5:1 E5:1 D5:1 | D5:3 E5:1 D5:2 r:2 | "
    "G4:1 C5:1 E5:2 G5:2 C6:2 | B5:1 A5:1 G5:2 E5:2 C5:2 | A5:1 G5:1 F5:2 D5:1 E5:1 F5:1 D5:1 | C5:4 G4:2 r:2 | "
    "A5:2 A5:1 G5:1 F5:2 A5:2 | G5:2 G5:1 F5:1 E5:2 D5:2 | E5:2 G5:2 B5:2 G5:2 | A5:3 G5:1 E5:2 C5:2 | "
    "F5:1 G5:1 A5:2 C6:2 A5:2 | G5:2 D5:2 G5:2 B5:2 | C6:2 G5:2 E5:1 F5:1 D5:2 | C5:3 r:5";

// One chord per half bar, as MIDI notes of the strum (low to high) and the bass root.
struct Chord {
    int strum[4];
    int root;
};
const Chord kC = {{60, 64, 67, 72}, 36};
const Chord kAm = {{57, 60, 64, 69}, 33};
const Chord kF = {{53, 57, 60, 65}, 41};
const Chord kG = {{55, 59, 62, 67}, 43};
const Chord kEm = {{52, 55, 59, 64}, 40};
const Chord* const kHarmony[kBars * 2] = {
    &kC, &kC, &kAm, &kAm, &kF,  &kF,  &kG,  &kG,  &kC, &kC, &kAm, &kAm, &kF, &kG, &kC, &kC,
    &kF, &kF, &kG,  &kG,  &kEm, &kEm, &kAm, &kAm, &kF, &kF, &kG,  &kG,  &kC, &kG, &kC, &kC,
};

int noteNumber(const std::string& name) {
    static const int offsets[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    const int octave = name.back() - '0';
    int note = offsets[name[0] - 'A'] + 12 * (octave + 1);
    if (name.size() == 3 && name[1] == '#') ++note;
    return note;
}

// A soft marimba: a round fundamental with a quickly fading fourth partial for the strike.
Buffer marimba(double hz, double seconds) {
    return synth::modes({{hz, 1.0, 0.35}, {hz * 3.93, 0.35, 0.05}, {hz * 2.0, 0.12, 0.2}}, seconds, 0.002);
}

Buffer bass(double hz, double seconds) {
    Buffer out = synth::silence(seconds);
    synth::Oscillator body(synth::Wave::Sine);
    synth::Oscillator edge(synth::Wave::Triangle);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / synth::kRate;
        out[i] = (body.next(hz) + 0.3f * edge.next(hz * 2)) * synth::percussive(t, 0.006, 0.35);
    }
    return out;
}

Buffer kick() {
    Buffer out = synth::silence(0.25);
    synth::Oscillator osc(synth::Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / synth::kRate;
        out[i] = osc.next(45 + 75 * std::exp(-t / 0.03)) * synth::percussive(t, 0.002, 0.09);
    }
    return out;
}

float shakerEnvelope(double t, double) { return synth::percussive(t, 0.004, 0.025); }

void addMelody(Buffer& out) {
    std::istringstream words(kMelody);
    std::string word;
    int eighth = 0;
    while (words >> word) {
        if (word == "|") continue;
        const size_t colon = word.find(':');
        const std::string name = word.substr(0, colon);
        const int length = std::atoi(word.c_str() + colon + 1);
        if (name != "r") {
            const double hz = synth::midiHz(noteNumber(name));
            synth::mixInto(out, marimba(hz, 1.2), eighth * kEighth, 0.32f);
            // A whistle an octave up doubles the tune softly in the second half.
            if (eighth >= 8 * 8) {
                Buffer whistle = synth::silence(length * kEighth);
                synth::Oscillator osc(synth::Wave::Sine);
                for (size_t i = 0; i < whistle.size(); ++i) {
                    const double t = static_cast<double>(i) / synth::kRate;
                    const double vibrato = 1.0 + 0.005 * std::sin(2 * synth::kPi * 6 * t);
                    whistle[i] = osc.next(hz * 2 * vibrato) * synth::plateau(t, 0.03, 0.06, length * kEighth);
                }
                synth::mixInto(out, whistle, eighth * kEighth, 0.05f);
            }
        }
        eighth += length;
    }
}

void addAccompaniment(Buffer& out) {
    // Strums on eighths 0, 2, 3, 5 and 6 of every bar; the bass on beats 1 and 3.
    const int strumEighths[] = {0, 2, 3, 5, 6};
    const float strumLevels[] = {1.0f, 0.7f, 0.5f, 0.7f, 0.55f};
    uint32_t seed = 500;
    for (int bar = 0; bar < kBars; ++bar) {
        const bool last = bar == kBars - 1;
        for (int s = 0; s < 5; ++s) {
            if (last && s > 0) break; // the last bar only sounds its first chord and then rests
            const int eighth = strumEighths[s];
            const Chord& chord = *kHarmony[bar * 2 + eighth / 4];
            const bool up = eighth % 2 == 1;
            for (int string = 0; string < 4; ++string) {
                const int index = up ? 3 - string : string;
                const double at = (bar * 8 + eighth) * kEighth + string * 0.012;
                const double hz = synth::midiHz(chord.strum[index]);
                synth::mixInto(out, synth::pluck(hz, 1.0, 0.5, 0.25, seed++), at, 0.09f * strumLevels[s]);
            }
        }
        for (int half = 0; half < 2; ++half) {
            if (last && half > 0) break;
            const Chord& chord = *kHarmony[bar * 2 + half];
            const double at = (bar * 4 + half * 2) * kBeatSeconds;
            synth::mixInto(out, bass(synth::midiHz(chord.root), 0.9), at, 0.3f);
            synth::mixInto(out, kick(), at, 0.25f);
        }
        const int shakes = last ? 2 : 8;
        for (int e = 0; e < shakes; ++e) {
            Buffer shake = synth::sweptNoise(0.08, 7000, 8000, 1.2, seed++, shakerEnvelope);
            synth::mixInto(out, shake, (bar * 8 + e) * kEighth, e % 2 ? 0.05f : 0.03f);
        }
    }
}

} // namespace

Buffer make() {
    Buffer out = synth::silence(kSeconds + 2.0);
    addMelody(out);
    addAccompaniment(out);
    synth::reverb(out, 0.18f, 0.7);
    // Fold everything that rings past the end back onto the start: the loop is seamless.
    const size_t loop = static_cast<size_t>(synth::samplesFor(kSeconds));
    for (size_t i = loop; i < out.size(); ++i) out[i - loop] += out[i];
    out.resize(loop);
    synth::normalize(out, 0.85f);
    synth::fadeEdges(out, 0.005, 0.3);
    return out;
}

} // namespace theme
