#include "platform/audio/audio_system.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/log.hpp"

namespace tolvaro {

namespace {

/// Holds the device's lock, which SDL also holds around each callback, for one call.
class DeviceLock {
  public:
    explicit DeviceLock(std::uint32_t device) : device_(device) {
        if (device_ != 0) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_ != 0) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    std::uint32_t device_;
};

}  // namespace

AudioSystem::AudioSystem(Log& log) : log_(log) {}

AudioSystem::~AudioSystem() {
    closeDevice();
}

std::unique_ptr<AudioSystem> AudioSystem::create(bool headless, Log& log) {
    std::unique_ptr<AudioSystem> audio(new AudioSystem(log));
    if (headless) {
        log.info("audio: headless run, the game is silent");
    } else if (!audio->startOpening()) {
        log.info("audio: no audio device, the game is silent");
    }
    return audio;
}

std::unique_ptr<AudioSystem> AudioSystem::createFed(std::unique_ptr<FedAudioOutput> output,
                                                    Log& log) {
    std::unique_ptr<AudioSystem> audio(new AudioSystem(log));
    audio->fed_ = std::move(output);
    return audio;
}

bool AudioSystem::startOpening() {
    // The subsystem starts here, on the main thread, as every other part of SDL does; only the
    // device, which nothing else touches until it is taken, opens on the side.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    ownsSubsystem_ = true;
    opening_ = std::async(std::launch::async, [this]() -> std::uint32_t {
        SDL_AudioSpec want{};
        want.freq = Mixer::kSampleRate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kDeviceFrames;
        want.callback = &AudioSystem::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No allowed changes: SDL converts to whatever the hardware wants, and the callback
        // always sees the format the mixer writes. The device opens paused: the callback
        // starts only once the main thread has taken it.
        return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    });
    return true;
}

void AudioSystem::takeDevice(bool wait) {
    if (!opening_.valid()) return;
    if (!wait && opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    device_ = opening_.get();
    if (device_ == 0) {
        closeDevice();
        log_.info("audio: no audio device, the game is silent");
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

void AudioSystem::waitUntilOpen() {
    takeDevice(true);
}

void AudioSystem::closeDevice() {
    if (opening_.valid()) device_ = opening_.get();
    if (device_ != 0) {
        // Waits for a callback in progress, so the mixer is ours again afterwards.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
    }
}

void AudioSystem::fill(void* self, std::uint8_t* stream, int bytes) {
    auto* audio = static_cast<AudioSystem*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    audio->mixer_.render(reinterpret_cast<float*>(stream), frames);
}

void AudioSystem::playClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume) {
    (void)position;
    play(clip, volume, 1, false);
}

VoiceId AudioSystem::play(const AudioClipRef& clip, float volume, float pitch, bool loop) {
    if (!clip) return kNoVoice;
    // Here, on the game's thread, not in the mixer, which may run on the device's.
    clip->decodeIfPending();
    DeviceLock lock(device_);
    return mixer_.play(clip, volume, pitch, loop);
}

void AudioSystem::stop(VoiceId id) {
    DeviceLock lock(device_);
    mixer_.stop(id);
}

void AudioSystem::stopAll() {
    DeviceLock lock(device_);
    mixer_.stopAll();
}

bool AudioSystem::isPlaying(VoiceId id) const {
    DeviceLock lock(device_);
    return mixer_.isPlaying(id);
}

void AudioSystem::setVoiceVolume(VoiceId id, float volume) {
    DeviceLock lock(device_);
    mixer_.setVolume(id, volume);
}

void AudioSystem::setVoicePitch(VoiceId id, float pitch) {
    DeviceLock lock(device_);
    mixer_.setPitch(id, pitch);
}

void AudioSystem::setMuted(bool muted) {
    DeviceLock lock(device_);
    mixer_.setMuted(muted);
}

bool AudioSystem::muted() const {
    DeviceLock lock(device_);
    return mixer_.muted();
}

void AudioSystem::setMasterVolume(float volume) {
    DeviceLock lock(device_);
    mixer_.setMasterVolume(volume);
}

void AudioSystem::setVoicesHeld(bool held) {
    DeviceLock lock(device_);
    mixer_.setHeld(held);
}

float AudioSystem::masterVolume() const {
    DeviceLock lock(device_);
    return mixer_.masterVolume();
}

int AudioSystem::activeVoiceCount() const {
    DeviceLock lock(device_);
    return mixer_.activeVoiceCount();
}

void AudioSystem::update(float deltaTime) {
    if (fed_) {
        feed(deltaTime);
        return;
    }
    takeDevice(false);
    if (device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_STOPPED) {
        // Unplugged: the callback has stopped for good, so the frame time takes over.
        closeDevice();
        log_.info("audio: the audio device was lost, the game is silent");
    }
    if (device_ != 0) {
        DeviceLock lock(device_);
        mixer_.releaseFinished();
        return;
    }
    advanceSilently(deltaTime);
    mixer_.releaseFinished();
}

void AudioSystem::advanceSilently(float deltaTime) {
    if (deltaTime > 0 && std::isfinite(deltaTime)) {
        pendingFrames_ += static_cast<double>(deltaTime) * Mixer::kSampleRate;
        const double whole = std::floor(pendingFrames_);
        pendingFrames_ -= whole;
        mixer_.advance(static_cast<std::int64_t>(whole));
    }
}

void AudioSystem::feed(float deltaTime) {
    if (!fed_->running()) {
        advanceSilently(deltaTime);
        mixer_.releaseFinished();
        return;
    }
    pendingFrames_ = 0;
    const double frame = std::isfinite(deltaTime) ? std::clamp(deltaTime, 0.0f, 0.1f) : 0.0;
    const int wanted =
        std::min(kFedMaxFrames, kFedAheadFrames + static_cast<int>(2 * frame * Mixer::kSampleRate));
    const int frames = wanted - fed_->queuedFrames();
    if (frames > 0) {
        fedBuffer_.resize(static_cast<std::size_t>(frames) * 2);
        mixer_.render(fedBuffer_.data(), frames);
        fed_->write(fedBuffer_.data(), frames);
    }
    mixer_.releaseFinished();
}

}  // namespace tolvaro
