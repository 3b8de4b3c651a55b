#pragma once

#include "platform/audio/fed_audio_output.hpp"

namespace tolvaro {

/// The browser's sound: an audio context (suspended until the player touches the page, which
/// resumes it) playing through an AudioWorklet where the browser has one, else a script
/// processor. The game's frames post it what to play; the worklet plays it on the audio thread.
/// Without Web Audio the game is silent.
class WebAudioOutput final : public FedAudioOutput {
  public:
    WebAudioOutput();

    /// Also drops what was queued when the context stopped running (the page paused), so it is
    /// not heard on return.
    bool running() override;
    int queuedFrames() override;
    void write(const float* stereo, int frames) override;

  private:
    bool wasRunning_ = false;
};

}  // namespace tolvaro
