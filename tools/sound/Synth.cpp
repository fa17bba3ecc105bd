/*
 * Generates and processes mono sound one sample at a time at kRate. Oscillator, Noise and Biquad
 * carry state from call to call, so each sound uses its own instances and feeds them in order; the
 * envelopes depend on their arguments alone. The generators allocate their length through silence
 * and fill it, while mixing, scaling, fading and reverb change a buffer in place. Edge fades
 * belong last, because anything mixed in afterwards could lift the ends off zero again.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace synth {

// Rounds to the nearest sample and turns negative times into 0, so callers can cast the result to
// size_t.
int samplesFor(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kRate))); }

Buffer silence(double seconds) { return Buffer(static_cast<size_t>(samplesFor(seconds)), 0.0f); }

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// A 32-bit xorshift: a nonzero state never becomes zero, which is why the constructor replaces
// seed 0. The division maps the largest state, 4294967295, to exactly 1.
float Noise::next() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return static_cast<float>(_state / 2147483647.5 - 1.0);
}

namespace {

// Rounds off the jump of a square or saw wave (polyBLEP) so high notes do not alias harshly.
double blep(double phase, double step) {
    // The correction runs from -1 at the jump to 0 one step later; the branch below climbs from 0
    // to 1 just before it. With a step of 0 neither branch is taken, so nothing divides by zero.
    if (phase < step) {
        const double x = phase / step;
        return x + x - x * x - 1.0;
    }
    if (phase > 1.0 - step) {
        const double x = (phase - 1.0) / step;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

} // namespace

float Oscillator::next(double hz) {
    // A step of at most 0.5 keeps the phase below 1.5, so one subtraction is enough to wrap it.
    const double step = std::clamp(hz / kRate, 0.0, 0.5);
    double value = 0.0;
    switch (_wave) {
        case Wave::Sine:
            value = std::sin(2.0 * kPi * _phase);
            break;
        case Wave::Triangle:
            value = 1.0 - 4.0 * std::fabs(_phase - 0.5);
            break;
        case Wave::Square: {
            value = _phase < 0.5 ? 1.0 : -1.0;
            value += blep(_phase, step);
            // The square also falls at phase 0.5. Shifting by half a cycle puts that edge at 0 for
            // blep, and the result is subtracted because this jump goes down.
            double shifted = _phase + 0.5;
            if (shifted >= 1.0) shifted -= 1.0;
            value -= blep(shifted, step);
            break;
        }
        case Wave::Saw:
            value = 2.0 * _phase - 1.0 - blep(_phase, step);
            break;
    }
    _phase += step;
    if (_phase >= 1.0) _phase -= 1.0;
    return static_cast<float>(value);
}

// Computes new coefficients but leaves the past samples alone, so a sweep continues without a
// restart. `q` must be above 0. The frequency is held within 10 to 19845 Hz, below half the sample
// rate.
void Biquad::set(double hz, double q) {
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double w = 2.0 * kPi * hz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    switch (_kind) {
        case FilterKind::LowPass:
            _b0 = (1.0 - c) / 2.0;
            _b1 = 1.0 - c;
            _b2 = (1.0 - c) / 2.0;
            break;
        case FilterKind::HighPass:
            _b0 = (1.0 + c) / 2.0;
            _b1 = -(1.0 + c);
            _b2 = (1.0 + c) / 2.0;
            break;
        case FilterKind::BandPass:
            _b0 = alpha;
            _b1 = 0.0;
            _b2 = -alpha;
            break;
    }
    // process() has no factor for the newest output, so all coefficients are divided by a0 here.
    _b0 /= a0;
    _b1 /= a0;
    _b2 /= a0;
    _a1 = -2.0 * c / a0;
    _a2 = (1.0 - alpha) / a0;
}

float Biquad::process(float x) {
    const double y = _b0 * x + _b1 * _x1 + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return static_cast<float>(y);
}

// Both pieces equal 1 at `attack`, so they join without a step. An attack of 0 skips the division
// and starts at full level.
float percussive(double t, double attack, double decay) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / decay));
}

// `attack` and `release` should fit into `length` together; otherwise the attack branch wins and
// the curve jumps down when it ends.
float plateau(double t, double attack, double release, double length) {
    if (t < 0.0 || t >= length) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    if (t > length - release) return static_cast<float>((length - t) / release);
    return 1.0f;
}

float bump(double t, double peakAt, double length) {
    if (t <= 0.0 || t >= length) return 0.0f;
    if (t < peakAt) return static_cast<float>(0.5 - 0.5 * std::cos(kPi * t / peakAt));
    return static_cast<float>(0.5 + 0.5 * std::cos(kPi * (t - peakAt) / (length - peakAt)));
}

Buffer modes(const std::vector<Mode>& list, double seconds, double attack) {
    Buffer out = silence(seconds);
    for (const Mode& mode : list) {
        // A rotating phasor per mode: two multiplies a sample instead of a sin() call.
        const double w = 2.0 * kPi * mode.hz / kRate;
        const double cw = std::cos(w), sw = std::sin(w);
        // Level factor per sample: with a decay of 0.35 s, 15435 samples multiply up to 1/e.
        const double fall = std::exp(-1.0 / (mode.decay * kRate));
        double re = 1.0, im = 0.0, level = mode.amplitude;
        for (size_t i = 0; i < out.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double rise = t < attack ? t / attack : 1.0;
            // The imaginary part is the sine and starts at 0, so even a very short attack begins
            // without a jump.
            out[i] += static_cast<float>(im * level * rise);
            const double nre = re * cw - im * sw;
            im = re * sw + im * cw;
            re = nre;
            level *= fall;
        }
    }
    return out;
}

Buffer pluck(double hz, double seconds, double brightness, double sustain, uint32_t seed) {
    Buffer out = silence(seconds);
    const double period = static_cast<double>(kRate) / hz;
    const size_t size = static_cast<size_t>(period) + 2;
    std::vector<double> line(size, 0.0);
    Noise noise(seed);
    // The excitation: noise softened by a one-pole low-pass (less bright = rounder pluck).
    double smooth = 0.0;
    for (double& v : line) {
        // A brightness of 1 passes the noise unchanged; near 0 the line stays almost silent.
        smooth += brightness * (noise.next() - smooth);
        v = smooth;
    }
    // Loop gain per period from the wanted 1/e time `sustain`.
    const double gain = std::exp(-period / (sustain * kRate));
    // A first-order all-pass gives the fractional part of the period, so the note is in tune;
    // keeping that part in 0.1..1.1 keeps the all-pass well away from its unstable corner.
    const size_t length = static_cast<size_t>(std::floor(period - 0.6));
    const double fraction = period - 0.5 - static_cast<double>(length);
    const double allpass = (1.0 - fraction) / (1.0 + fraction);
    double apIn = 0.0, apOut = 0.0;
    size_t index = 0;
    for (float& sample : out) {
        // `length` must be at least 1 for this modulo, so the period may not drop below 1.6
        // samples. The first `length` outputs are the excitation itself; after that, each pass
        // averages neighbours, which wears down the high partials fastest.
        const size_t next = (index + 1) % length;
        const double averaged = 0.5 * (line[index] + line[next]) * gain;
        const double tuned = allpass * averaged + apIn - allpass * apOut;
        apIn = averaged;
        apOut = tuned;
        sample = static_cast<float>(line[index]);
        line[index] = tuned;
        index = next;
    }
    return out;
}

Buffer sweptNoise(double seconds, double hzFrom, double hzTo, double q, uint32_t seed,
                  float (*envelope)(double t, double length)) {
    Buffer out = silence(seconds);
    Noise noise(seed);
    Biquad filter(FilterKind::BandPass, hzFrom, q);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double along = t / seconds;
        // The centre moves by equal ratios, not equal steps: from 200 to 800 Hz it is at 400
        // halfway. Both ends must therefore be positive. Updating every 32 samples, about 0.7 ms,
        // saves most of the trigonometry.
        if (i % 32 == 0) filter.set(hzFrom * std::pow(hzTo / hzFrom, along), q);
        out[i] = filter.process(noise.next()) * envelope(t, seconds);
    }
    return out;
}

Buffer bubble(double hz, double seconds, double rise) {
    Buffer out = silence(seconds);
    Oscillator osc(Wave::Sine);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The pitch climbs linearly to hz * (1 + rise), so a rise of 1 ends an octave up. The
        // level is still about 0.05 at the end, not zero.
        out[i] = osc.next(hz * (1.0 + rise * t / seconds)) * percussive(t, 0.002, seconds / 3.0);
    }
    return out;
}

void mixInto(Buffer& target, const Buffer& source, double atSeconds, float gain) {
    const size_t start = static_cast<size_t>(samplesFor(atSeconds));
    // The target grows to fit, so late sounds are not cut off. `source` must be a different
    // buffer: growing it along with the target would send the loop past the end.
    if (target.size() < start + source.size()) target.resize(start + source.size(), 0.0f);
    for (size_t i = 0; i < source.size(); ++i) target[start + i] += source[i] * gain;
}

void scale(Buffer& buffer, float gain) {
    for (float& v : buffer) v *= gain;
}

float peak(const Buffer& buffer) {
    float p = 0.0f;
    for (float v : buffer) p = std::max(p, std::fabs(v));
    return p;
}

void normalize(Buffer& buffer, float targetPeak) {
    const float p = peak(buffer);
    // A silent buffer stays as it is, since there is no peak to divide by.
    if (p > 0.0f) scale(buffer, targetPeak / p);
}

void fadeEdges(Buffer& buffer, double fadeIn, double fadeOut) {
    const size_t in = std::min(buffer.size(), static_cast<size_t>(samplesFor(fadeIn)));
    const size_t out = std::min(buffer.size(), static_cast<size_t>(samplesFor(fadeOut)));
    for (size_t i = 0; i < in; ++i) {
        // Factor 0 at i = 0 makes the outermost sample exactly zero. On buffers shorter than both
        // fades together, the two overlap and multiply.
        buffer[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / in));
    }
    for (size_t i = 0; i < out; ++i) {
        buffer[buffer.size() - 1 - i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / out));
    }
}

void reverb(Buffer& buffer, float wet, double roomSeconds) {
    // Mutually prime comb lengths around 30 ms make a smooth, short tail.
    const int combLengths[] = {1557, 1617, 1491, 1422};
    const int allpassLengths[] = {225, 556};
    // Stays below 1 for a positive `roomSeconds`, so the echoes die out; 0.7 s gives about 0.86.
    const double feedback = std::exp(-3.0 * 0.035 / roomSeconds);
    // The echoes are collected apart, so every comb hears the dry signal. The length does not
    // grow: a tail needs silence already present at the end of `buffer`.
    Buffer wetSignal(buffer.size(), 0.0f);
    for (int length : combLengths) {
        std::vector<float> line(static_cast<size_t>(length), 0.0f);
        float damp = 0.0f;
        size_t index = 0;
        for (size_t i = 0; i < buffer.size(); ++i) {
            const float delayed = line[index];
            // Low-passes what is fed back, so the highs fade sooner with each round.
            damp += 0.3f * (delayed - damp);
            line[index] = buffer[i] + static_cast<float>(feedback) * damp;
            wetSignal[i] += delayed * 0.25f;
            index = (index + 1) % line.size();
        }
    }
    for (int length : allpassLengths) {
        std::vector<float> line(static_cast<size_t>(length), 0.0f);
        size_t index = 0;
        for (float& v : wetSignal) {
            const float delayed = line[index];
            const float input = v;
            line[index] = input + 0.5f * delayed;
            v = delayed - 0.5f * input;
            index = (index + 1) % line.size();
        }
    }
    for (size_t i = 0; i < buffer.size(); ++i) buffer[i] += wet * wetSignal[i];
}

} // namespace synth
