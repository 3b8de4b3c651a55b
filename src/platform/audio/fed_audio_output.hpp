#pragma once

namespace tolvaro {

/// A sound output that the game feeds from its frames instead of answering a callback: the
/// browser's, where no other thread of the game may run the mixer. Float stereo at 44.1 kHz.
class FedAudioOutput {
  public:
    virtual ~FedAudioOutput() = default;

    /// Sound goes out now: the browser allows it and nothing holds it.
    virtual bool running() = 0;
    /// Frames written and not yet played.
    virtual int queuedFrames() = 0;
    /// Takes `frames` interleaved stereo frames to play after those queued.
    virtual void write(const float* stereo, int frames) = 0;
};

}  // namespace tolvaro
