#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tolvaro::sfx {

/// A tiny chip-style synthesiser: square, triangle and noise voices with quick envelopes,
/// pitch sweeps and a one-pole filter, mixed into one mono clip at 44.1 kHz.
class Synth final {
  public:
    static constexpr int kSampleRate = 44100;

    enum class Wave { Square, Triangle, Noise };

    /// One voice. Frequencies sweep exponentially from `from` to `to` over the voice's length.
    struct Voice {
        Wave wave = Wave::Square;
        double start = 0.0;   ///< seconds
        double length = 0.1;  ///< seconds, release included
        double from = 440.0;  ///< Hz (noise: how often a new random value is drawn)
        double to = 440.0;
        double volume = 0.5;
        double attack = 0.002;
        double decay = 0.05;
        double sustain = 0.6;  ///< level after the decay, 0..1
        double release = 0.03;
        double duty = 0.5;        ///< square only
        double vibratoHz = 0.0;   ///< pitch wobble rate
        double vibratoDepth = 0;  ///< fraction of the pitch, e.g. 0.02
        double cutoffFrom = 0;    ///< one-pole low-pass in Hz (0 = open)
        double cutoffTo = 0;
        double highpass = 0;    ///< one-pole high-pass in Hz (0 = none)
        double cutoffPeak = 0;  ///< if set, the cutoff rises to this at mid-voice and falls back
    };

    explicit Synth(double seconds, std::uint64_t seed);

    void add(const Voice& voice);
    /// Short random clicks (fire crackle), `count` of them spread over [start, start+length].
    void crackle(double start, double length, int count, double volume);
    /// Scales so the loudest sample sits at `peakDb` dBFS; returns the scale applied.
    double normalise(double peakDb);

    double seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }
    /// Peak of the current mix in dBFS.
    double peakDb() const;
    /// Writes a 16-bit mono PCM WAV file; false on I/O failure.
    bool writeWav(const std::string& file) const;

    /// Frequency of a note given in semitones from A4 (440 Hz).
    static double note(int semitonesFromA4);

  private:
    std::vector<double> samples_;
    std::uint64_t rngState_;
    double nextRandom();  // uniform in [-1, 1)
};

}  // namespace tolvaro::sfx
