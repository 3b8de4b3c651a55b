#pragma once

#include "platform/audio/mixer.hpp"
#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/resources/audio_clip.hpp"

namespace tolvaro {

class AudioSystem;

/// Plays one clip on behalf of a scene object (music, a looping whoosh). Volume and pitch
/// follow the fields while the voice plays; the voice stops with the object. Without an
/// AudioSystem in the context (unit tests) it does nothing.
class AudioSource final : public ComponentOf<AudioSource> {
  public:
    AudioClipRef clip;
    /// 0..1.
    float volume = 1;
    /// Playback rate: 1.4 plays 1.4 times faster and higher.
    float pitch = 1;
    bool loop = false;
    /// Starts the clip when the component wakes.
    bool playOnAwake = false;

    static void describe(FieldSet<AudioSource>& f) {
        f.field("clip", &AudioSource::clip)
            .field("volume", &AudioSource::volume)
            .field("pitch", &AudioSource::pitch)
            .field("loop", &AudioSource::loop)
            .field("playOnAwake", &AudioSource::playOnAwake);
        f.check([](const AudioSource& s) -> std::string {
            if (!(s.volume >= 0 && s.volume <= 1)) return "volume must be between 0 and 1";
            if (!(s.pitch > 0)) return "pitch must be above 0";
            return "";
        });
    }

    AudioSource() = default;

    /// Changes the clip; a voice playing the old one stops.
    void setClip(AudioClipRef newClip);
    /// Starts the clip from its beginning (again, if it was playing).
    void play();
    void stop();
    bool isPlaying() const;
    /// Set and applied to the playing voice at once.
    void setVolume(float newVolume);
    void setPitch(float newPitch);
    VoiceId voice() const { return voice_; }

    void awake() override;
    /// Applies fields written directly since the last frame.
    void lateUpdate() override;
    void onDestroy() override;

  private:
    AudioSystem* audio() const;
    void apply();

    VoiceId voice_ = kNoVoice;
    float appliedVolume_ = 1;
    float appliedPitch_ = 1;
};

}  // namespace tolvaro
