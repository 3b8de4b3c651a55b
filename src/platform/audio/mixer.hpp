#pragma once

#include <cstdint>
#include <vector>

#include "platform/resources/audio_clip.hpp"

namespace tolvaro {

/// Names one playing sound; stays unique for the run, so a stale id never reaches a voice that
/// was reused. 0 is no voice.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

/// Mixes clips into float stereo at 44.1 kHz. Each voice reads its clip at a fractional
/// position that moves by `pitch` source samples per output frame (linear interpolation), so
/// pitch changes speed and height together. The voice pool is allocated once; render() and
/// advance() never allocate or free memory (finished voices keep their clip until
/// releaseFinished(), called off the audio thread).
///
/// Not thread-safe by itself: the owner serialises calls (AudioSystem locks the device).
class Mixer {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kDefaultVoices = 32;
    /// Pitch is kept in this range: 0 would never end, huge values skip the whole clip.
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 16.0f;
    /// Output below this level passes unchanged; above it the limiter bends towards 1.
    static constexpr float kLimiterKnee = 0.8f;

    explicit Mixer(int voices = kDefaultVoices);

    /// Starts a voice; when the pool is full it takes over the oldest one-shot voice (or the
    /// oldest looping one if all loop). A null or empty clip plays nothing and gives kNoVoice.
    VoiceId play(AudioClipRef clip, float volume, float pitch, bool loop);
    void stop(VoiceId id);
    void stopAll();
    bool isPlaying(VoiceId id) const;
    /// Volume 0..1 (clamped).
    void setVolume(VoiceId id, float volume);
    void setPitch(VoiceId id, float pitch);
    /// Silences the output; voices go on advancing.
    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    /// Holds every voice playing now where it is (a pause) or lets the held ones go on; voices
    /// started while others are held play as usual.
    void setHeld(bool held);
    /// 0..1 (clamped), applied before the limiter.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    int activeVoiceCount() const;
    int capacity() const { return static_cast<int>(voices_.size()); }

    /// Writes `frames` interleaved stereo frames (left, right) of every playing voice.
    void render(float* stereoOut, int frames);
    /// Moves every voice on by `frames` without producing sound (runs with no device).
    void advance(std::int64_t frames);
    /// Drops the clips held by finished voices.
    void releaseFinished();

    /// The soft limiter: identity up to the knee, then a smooth curve that never reaches 1.
    static float limit(float sample);

  private:
    enum class State : std::uint8_t { Free, Playing, Finished };

    struct Voice {
        AudioClipRef clip;
        VoiceId id = kNoVoice;
        double position = 0;
        /// Source samples per output frame: pitch times the clip's rate over ours.
        double step = 1;
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool held = false;
        State state = State::Free;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    Voice& takeSlot();
    static double stepFor(const AudioClip& clip, float pitch);
    void mixVoice(Voice& voice, float* stereoOut, int frames);

    std::vector<Voice> voices_;
    std::uint64_t serial_ = 0;
    float master_ = 1;
    bool muted_ = false;
};

}  // namespace tolvaro
