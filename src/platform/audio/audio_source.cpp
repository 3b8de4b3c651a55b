/*
 * Plays a clip through the audio system and keeps the id of the voice it was given, with kNoVoice
 * when it holds none. A change written straight to volume or pitch reaches the voice at the next
 * lateUpdate(), while the setters pass it on at once.
 */
#include "platform/audio/audio_source.hpp"

#include "platform/audio/audio_system.hpp"
#include "platform/core/context.hpp"

namespace tolvaro {

AudioSystem* AudioSource::audio() const {
    return ctx().audioPtr;
}

void AudioSource::setClip(AudioClipRef newClip) {
    // Setting the same clip again leaves its sound running; a different one stops the old voice
    // first.
    if (newClip == clip) return;
    stop();
    clip = std::move(newClip);
}

void AudioSource::play() {
    AudioSystem* system = audio();
    if (!system) return;
    // A source holds one voice, so the old one is stopped before its id is overwritten and can no
    // longer be reached.
    if (voice_ != kNoVoice) system->stop(voice_);
    voice_ = system->play(clip, volume, pitch, loop);
    // The voice was started with these values, so apply() sends nothing until one of them changes.
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
}

void AudioSource::stop() {
    // The id is checked first: a source not yet on an object has no context to ask.
    if (voice_ == kNoVoice) return;
    if (AudioSystem* system = audio()) system->stop(voice_);
    voice_ = kNoVoice;
}

bool AudioSource::isPlaying() const {
    if (voice_ == kNoVoice) return false;
    const AudioSystem* system = audio();
    // The id stays set when a clip runs out by itself, so only the audio system can tell whether
    // it still sounds.
    return system && system->isPlaying(voice_);
}

void AudioSource::setVolume(float newVolume) {
    volume = newVolume;
    apply();
}

void AudioSource::setPitch(float newPitch) {
    pitch = newPitch;
    apply();
}

void AudioSource::apply() {
    if (voice_ == kNoVoice) return;
    AudioSystem* system = audio();
    if (!system) return;
    if (volume != appliedVolume_) system->setVoiceVolume(voice_, volume);
    if (pitch != appliedPitch_) system->setVoicePitch(voice_, pitch);
    appliedVolume_ = volume;
    appliedPitch_ = pitch;
}

void AudioSource::awake() {
    if (playOnAwake) play();
}

void AudioSource::lateUpdate() {
    apply();
}

void AudioSource::onDestroy() {
    stop();
}

}  // namespace tolvaro
