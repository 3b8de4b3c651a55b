#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/audio/fed_audio_output.hpp"
#include "platform/audio/mixer.hpp"
#include "platform/core/math.hpp"
#include "platform/resources/audio_clip.hpp"

namespace tolvaro {

class Log;

/// The game's sound: a Mixer and, when one can be opened, an output device whose callback
/// renders it (float stereo, 44.1 kHz). Without a device the game is silent, but every call
/// still works: update() moves the voices on by the frame time, so isPlaying() tells the same
/// story as it would with sound.
///
/// Calls come from the game thread; each one holds the device lock only for the few
/// instructions it needs, so the game waits at most for one callback in progress.
///
/// With a fed output (the browser's) update() renders what the output needs to stay a little
/// ahead. While that output is not running (sound not yet allowed, the page paused) the voices
/// move on by the frame time as in silence: what was played meanwhile is over, never heard late.
class AudioSystem {
  public:
    /// Output buffer length in frames (about 12 ms).
    static constexpr int kDeviceFrames = 512;

    /// Opens the default device unless `headless`. Writes exactly one line when the game is
    /// silent, saying why. A sound system can take a tenth of a second to answer, so the
    /// device is opened beside the first frames, which stay silent until it is there.
    static std::unique_ptr<AudioSystem> create(bool headless, Log& log);
    /// Sound through an output the game feeds once a frame.
    static std::unique_ptr<AudioSystem> createFed(std::unique_ptr<FedAudioOutput> output, Log& log);

    /// A fed output is kept this many frames ahead of what it plays (about 23 ms), plus two
    /// frames' time, and never more than kFedMaxFrames.
    static constexpr int kFedAheadFrames = 1024;
    static constexpr int kFedMaxFrames = 8192;

    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// True when sound really goes out.
    bool hasDevice() const { return device_ != 0 || fed_ != nullptr; }
    /// Waits until the device is open or has failed to open (the game does not wait: update()
    /// takes the device when it is there).
    void waitUntilOpen();

    /// A one-shot at pitch 1. The position is ignored: the camera follows the player, and every
    /// sound of the game is made next to it, so panning would only add noise.
    void playClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume = 1);
    /// Starts a voice; pitch is the playback rate (1.4 = 1.4 times faster and higher). A null
    /// clip is ignored and gives kNoVoice.
    VoiceId play(const AudioClipRef& clip, float volume = 1, float pitch = 1, bool loop = false);
    void stop(VoiceId id);
    void stopAll();
    bool isPlaying(VoiceId id) const;
    void setVoiceVolume(VoiceId id, float volume);
    /// Takes effect from the next rendered frame.
    void setVoicePitch(VoiceId id, float pitch);
    void setMuted(bool muted);
    bool muted() const;
    void setMasterVolume(float volume);
    float masterVolume() const;
    /// Holds the sounds playing now (a pause) or lets them go on.
    void setVoicesHeld(bool held);
    int activeVoiceCount() const;

    /// Once a frame: advances the voices when silent, drops clips of finished voices, and
    /// falls back to silence if the device went away.
    void update(float deltaTime);

  private:
    explicit AudioSystem(Log& log);
    bool startOpening();
    /// Takes the device once it is open; `wait`: until then.
    void takeDevice(bool wait);
    void closeDevice();
    static void fill(void* self, std::uint8_t* stream, int bytes);
    void advanceSilently(float deltaTime);
    void feed(float deltaTime);

    Log& log_;
    Mixer mixer_;
    std::uint32_t device_ = 0;
    /// The device being opened on a thread of its own (0 when it failed), opened paused.
    std::future<std::uint32_t> opening_;
    bool ownsSubsystem_ = false;
    /// Frames of frame time not yet applied to the silent voices.
    double pendingFrames_ = 0;
    std::unique_ptr<FedAudioOutput> fed_;
    std::vector<float> fedBuffer_;
};

}  // namespace tolvaro
