/*
 * Renders sound effects as sums of doubles and saves them as WAV files. The constructor fixes the
 * clip's length as silence, and `add` and `crackle` mix into that buffer, dropping whatever runs
 * past its end. Both draw from one random state, so changing the order of calls changes the noise.
 * `normalise` belongs after the last voice, because it filters and scales only what is already
 * mixed; `writeWav` then clamps and rounds to 16 bits.
 */
#include "tools/synth.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace tolvaro::sfx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// With the default voice, t = 0.027 is halfway through the decay and gives 1 - 0.4 * 0.5 = 0.8. A
// zero attack or decay skips its branch, so neither is ever a divisor of zero.
double envelope(const Synth::Voice& v, double t) {
    if (t < 0 || t >= v.length) return 0.0;
    double level;
    if (t < v.attack)
        level = t / v.attack;
    else if (t < v.attack + v.decay)
        level = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
    else
        level = v.sustain;
    // The release multiplies the level instead of replacing it, so a voice shorter than its attack
    // and decay still fades to zero without a click.
    const double untilEnd = v.length - t;
    if (untilEnd < v.release) level *= untilEnd / v.release;
    return level;
}

void putLe(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

// The + 1 gives seed 0 a non-zero state; xorshift would stay at zero for ever.
Synth::Synth(double seconds, std::uint64_t seed)
    : samples_(static_cast<std::size_t>(std::lround(seconds * kSampleRate)), 0.0),
      rngState_(seed * 0x9e3779b97f4a7c15ULL + 1) {}

double Synth::nextRandom() {
    // xorshift64*: fixed seed, so every build renders identical clips.
    rngState_ ^= rngState_ >> 12;
    rngState_ ^= rngState_ << 25;
    rngState_ ^= rngState_ >> 27;
    const std::uint64_t r = rngState_ * 2685821657736338717ULL;
    // The top 53 bits divided by 2^52 give [0, 2), shifted down to [-1, 1).
    return static_cast<double>(r >> 11) / 4503599627370496.0 - 1.0;
}

double Synth::note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

void Synth::add(const Voice& v) {
    const std::size_t first = static_cast<std::size_t>(std::lround(v.start * kSampleRate));
    const std::size_t count = static_cast<std::size_t>(std::lround(v.length * kSampleRate));
    // `held` is drawn for square and triangle voices too, so each voice moves the random state on.
    double phase = 0.0, held = nextRandom(), lp = 0.0, hpState = 0.0;
    for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = t / v.length;
        // Equal times give equal pitch ratios: 440 to 880 Hz passes about 622 Hz halfway. `from`
        // must not be zero.
        double freq = v.from * std::pow(v.to / v.from, progress);
        if (v.vibratoDepth > 0) freq *= 1.0 + v.vibratoDepth * std::sin(2 * kPi * v.vibratoHz * t);
        const double before = phase;
        // Summing the phase step by step keeps the wave continuous while the frequency changes.
        phase += freq / kSampleRate;
        double s = 0.0;
        switch (v.wave) {
            case Wave::Square:
                s = std::fmod(phase, 1.0) < v.duty ? 1.0 : -1.0;
                break;
            case Wave::Triangle: {
                const double p = std::fmod(phase, 1.0);
                s = p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
                break;
            }
            case Wave::Noise:
                // A new value is drawn when the phase passes a whole number, at most once per
                // sample.
                if (std::floor(phase) != std::floor(before)) held = nextRandom();
                s = held;
                break;
        }
        if (v.cutoffFrom > 0) {
            double cutoff = v.cutoffFrom * std::pow(v.cutoffTo / v.cutoffFrom, progress);
            if (v.cutoffPeak > 0) {
                const double bell = std::sin(kPi * progress);
                // The squared sine is 0 at both ends and 1 at mid-voice; this replaces the sweep,
                // so `cutoffTo` no longer counts.
                cutoff = v.cutoffFrom + (v.cutoffPeak - v.cutoffFrom) * bell * bell;
            }
            const double a = 1.0 - std::exp(-2 * kPi * cutoff / kSampleRate);
            lp += a * (s - lp);
            s = lp;
        }
        if (v.highpass > 0) {
            const double a = 1.0 - std::exp(-2 * kPi * v.highpass / kSampleRate);
            hpState += a * (s - hpState);
            // Subtracting the low-passed signal leaves the highs.
            s -= hpState;
        }
        samples_[first + i] += s * v.volume * envelope(v, t);
    }
}

void Synth::crackle(double start, double length, int count, double volume) {
    for (int k = 0; k < count; ++k) {
        const double at = start + (nextRandom() * 0.5 + 0.5) * length;
        const std::size_t first = static_cast<std::size_t>(std::lround(at * kSampleRate));
        const double loud = volume * (0.4 + 0.6 * (nextRandom() * 0.5 + 0.5));
        // Each click lasts 40 to 159 samples, about 0.9 to 3.6 ms, and fades linearly.
        const int span = 40 + static_cast<int>((nextRandom() * 0.5 + 0.5) * 120);
        for (int i = 0; i < span && first + i < samples_.size(); ++i)
            samples_[first + i] += nextRandom() * loud * (1.0 - static_cast<double>(i) / span);
    }
}

double Synth::normalise(double peakDb) {
    // Block DC first (low-duty squares lean to one side), then scale to the peak.
    double previousIn = 0.0, previousOut = 0.0;
    for (double& s : samples_) {
        const double out = s - previousIn + 0.9985 * previousOut;
        previousIn = s;
        previousOut = out;
        s = out;
    }
    double peak = 0.0;
    for (double s : samples_) peak = std::max(peak, std::abs(s));
    // A silent clip has no peak to divide by, so it stays as it is.
    if (peak <= 0.0) return 1.0;
    const double scale = std::pow(10.0, peakDb / 20.0) / peak;
    for (double& s : samples_) s *= scale;
    return scale;
}

double Synth::peakDb() const {
    double peak = 0.0;
    for (double s : samples_) peak = std::max(peak, std::abs(s));
    return peak > 0 ? 20.0 * std::log10(peak) : -120.0;
}

bool Synth::writeWav(const std::string& file) const {
    const std::filesystem::path target(file);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36.
    putLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, kSampleRate, 4);
    putLe(out, kSampleRate * 2, 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out.write("data", 4);
    putLe(out, dataBytes, 4);
    for (double s : samples_) {
        const long v = std::lround(std::clamp(s, -1.0, 1.0) * 32767.0);
        putLe(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xffff, 2);
    }
    return static_cast<bool>(out);
}

}  // namespace tolvaro::sfx
