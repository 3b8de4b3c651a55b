/*
 * Drives an AudioSystem by hand, one update at a time, and checks which voices still play, what is
 * logged and what reaches the output. The tests cover a headless run, SDL audio with the driver
 * picked through an environment variable, and an output that the game has to feed. A voice is
 * followed by the id that play returns, and its time passes through update, so the tests need no
 * real waiting for a clip to end.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_system.hpp"
#include "platform/audio/synth_clips.hpp"
#include "platform/core/frame_clock.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// One step is 735 samples at 44100 Hz, so a clip of 4410 samples lasts six updates.
constexpr float kFrame = FrameClock::kFixedStep;

/// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // The old value is copied before setenv runs, because the pointer from getenv may not survive
    // a change to the environment. A variable that was not set leaves old_ empty, and the
    // destructor then removes it instead of setting it to an empty text.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Member order matters: captured and audio both use log, so log is built first and destroyed last.
// The system is created after captured is in place, so a line logged during creation is caught
// too.
class SilentAudioTest : public testing::Test {
  protected:
    SilentAudioTest() {
        log.setEchoToStderr(false);
        audio = AudioSystem::create(true, log);
    }

    Log log;
    CapturedLog captured{log};
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(SilentAudioTest, SaysOnceThatTheRunIsSilent) {
    const AudioClipRef clip = sineClip(441, 4410);
    const VoiceId id = audio->play(clip, 0.5f, 1.2f, true);
    audio->playClipAtPoint(clip, {3, 4, 0}, 1);
    audio->setVoicePitch(id, 1.4f);
    audio->setVoiceVolume(id, 0.2f);
    audio->setMuted(true);
    audio->setMasterVolume(0.3f);
    // Two seconds of updates, after several calls that would make sound, must still leave a single
    // line in the log.
    for (int i = 0; i < 120; ++i) audio->update(kFrame);
    EXPECT_FALSE(audio->hasDevice());
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_EQ(captured.lines()[0].second, "audio: headless run, the game is silent");
    EXPECT_EQ(captured.lines()[0].first, LogLevel::Info);
    EXPECT_TRUE(audio->muted());
    EXPECT_FLOAT_EQ(audio->masterVolume(), 0.3f);
}

TEST_F(SilentAudioTest, VoicesEndAfterTheClipsDurationOfFrames) {
    struct Case {
        float pitch;
        int lastPlayingFrame;  // 22050 samples at 735 a frame, divided by the pitch
    };
    const AudioClipRef clip = sineClip(441, 22050);
    // At pitch 1.4 a frame uses 735 * 1.4 = 1029 samples, and 22050 / 1029 is about 21.4, so the
    // voice plays through frame 21 and ends in the 22nd. At pitch 1 it is exactly 30 frames, and
    // the 30th update already ends it.
    for (const Case& c : {Case{1.0f, 29}, Case{1.2f, 24}, Case{1.4f, 21}, Case{0.5f, 59}}) {
        SCOPED_TRACE(c.pitch);
        const VoiceId id = audio->play(clip, 1, c.pitch, false);
        for (int frame = 1; frame <= c.lastPlayingFrame; ++frame) {
            audio->update(kFrame);
            ASSERT_TRUE(audio->isPlaying(id)) << frame;
        }
        audio->update(kFrame);
        EXPECT_FALSE(audio->isPlaying(id));
        EXPECT_EQ(audio->activeVoiceCount(), 0);
    }
}

TEST_F(SilentAudioTest, OneShotsLoopsAndStops) {
    const AudioClipRef clip = sineClip(441, 735 * 3);
    const VoiceId loop = audio->play(clip, 1, 1, true);
    audio->playClipAtPoint(clip, {100, -20, 0}, 0.7f);
    EXPECT_EQ(audio->activeVoiceCount(), 2);
    for (int i = 0; i < 3; ++i) audio->update(kFrame);
    EXPECT_EQ(audio->activeVoiceCount(), 1);  // the one-shot ended with its clip
    // The clip is three frames long, so the loop has to wrap 200 times here.
    for (int i = 0; i < 600; ++i) audio->update(kFrame);
    EXPECT_TRUE(audio->isPlaying(loop));
    audio->stop(loop);
    EXPECT_FALSE(audio->isPlaying(loop));

    // Nothing to play is no error.
    EXPECT_EQ(audio->play(nullptr, 1, 1, true), kNoVoice);
    audio->playClipAtPoint(nullptr, {}, 1);
    EXPECT_EQ(audio->activeVoiceCount(), 0);

    // A long pause (a dragged window, a breakpoint) moves the voices on in one go.
    const VoiceId shot = audio->play(clip, 1, 1, false);
    audio->update(10.0f);
    EXPECT_FALSE(audio->isPlaying(shot));
}

TEST(AudioSystemTest, WithoutASoundCardTheGameIsSilent) {
    // SDL reads the driver name when its audio starts, so the variable set below would have no
    // effect on audio that is already running.
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already started in this process";
    ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    Log log;
    log.setEchoToStderr(false);
    CapturedLog captured(log);
    auto audio = AudioSystem::create(false, log);
    EXPECT_FALSE(audio->hasDevice());
    // The clip is exactly one frame long: it plays before the update and is over after it, just as
    // it would be with a device.
    const VoiceId id = audio->play(sineClip(441, 735), 1, 1, false);
    EXPECT_TRUE(audio->isPlaying(id));
    audio->update(kFrame);
    EXPECT_FALSE(audio->isPlaying(id));
    ASSERT_EQ(captured.lines().size(), 1u);
    EXPECT_EQ(captured.lines()[0].second, "audio: no audio device, the game is silent");
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST(AudioSystemTest, OpensTheDummyDevice) {
    if (SDL_WasInit(SDL_INIT_AUDIO)) GTEST_SKIP() << "audio already started in this process";
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Log log;
    log.setEchoToStderr(false);
    CapturedLog captured(log);
    {
        // The inner scope destroys the system before the last checks, which look at what closing
        // leaves behind.
        auto audio = AudioSystem::create(false, log);
        // What starts while the device opens goes on once it is there.
        const VoiceId early = audio->play(sineClip(441, 44100 * 10), 1, 1, false);
        audio->waitUntilOpen();
        ASSERT_TRUE(audio->hasDevice());
        audio->update(kFrame);
        EXPECT_TRUE(audio->isPlaying(early));
        const VoiceId id = audio->play(sineClip(441, 44100 * 10), 1, 1.4f, true);
        audio->setVoicePitch(id, 1.1f);
        audio->update(kFrame);
        EXPECT_TRUE(audio->isPlaying(id));
        audio->stop(id);
        EXPECT_FALSE(audio->isPlaying(id));
    }
    EXPECT_TRUE(captured.lines().empty());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "closing must hand the audio system back";
}

/// An output fed by the game, as the browser's: it plays only what the test says it played.
class FakeFedOutput final : public FedAudioOutput {
  public:
    bool running() override { return *isRunning; }
    int queuedFrames() override { return queued; }
    void write(const float* stereo, int frames) override {
        // Samples are interleaved left and right, so a frame is two floats, while queued counts
        // frames.
        written.insert(written.end(), stereo, stereo + 2 * frames);
        queued += frames;
    }

    std::shared_ptr<bool> isRunning = std::make_shared<bool>(false);
    int queued = 0;
    std::vector<float> written;
};

// The start index counts floats, not frames. An empty range gives 0, so a test that expects
// silence must also see to it that something was written.
float loudest(const std::vector<float>& samples, std::size_t from = 0) {
    float peak = 0;
    for (std::size_t i = from; i < samples.size(); ++i) peak = std::max(peak, std::abs(samples[i]));
    return peak;
}

class FedAudioTest : public testing::Test {
  protected:
    FedAudioTest() {
        auto made = std::make_unique<FakeFedOutput>();
        // The pointer is taken before the move, which leaves made null. The system owns the output
        // from then on, so it is valid only as long as audio lives.
        output = made.get();
        audio = AudioSystem::createFed(std::move(made), log);
    }

    Log log;
    FakeFedOutput* output = nullptr;
    std::unique_ptr<AudioSystem> audio;
};

TEST_F(FedAudioTest, SoundsPlayedBeforeTheOutputRunsAreOverNotHeardLate) {
    // A tenth of a second of a one-shot, and a loop, played while sound is not yet allowed.
    const VoiceId shot = audio->play(sineClip(441, 4410), 1);
    const VoiceId loop = audio->play(squareClip(100, 4410, 0.25), 1, 1, true);
    for (int i = 0; i < 30; ++i) audio->update(kFrame);
    EXPECT_TRUE(output->written.empty()) << "nothing goes to an output that is not running";
    EXPECT_FALSE(audio->isPlaying(shot)) << "its time went by";
    EXPECT_TRUE(audio->isPlaying(loop));
    *output->isRunning = true;
    audio->update(kFrame);
    // Only the loop is heard: a square of a quarter of full scale, not the sine's half.
    ASSERT_FALSE(output->written.empty());
    EXPECT_NEAR(loudest(output->written), 0.25f, 0.01f);
}

TEST_F(FedAudioTest, TheOutputIsKeptALittleAheadOfWhatItPlays) {
    *output->isRunning = true;
    audio->play(sineClip(441, 44100), 1);
    audio->update(kFrame);
    // The lead is a fixed part plus two update steps, here 2 * 735 = 1470 frames.
    const int ahead = AudioSystem::kFedAheadFrames + static_cast<int>(2 * kFrame * 44100);
    EXPECT_EQ(output->queued, ahead);
    EXPECT_GT(loudest(output->written), 0.4f) << "the sound is in it";
    audio->update(kFrame);
    EXPECT_EQ(output->queued, ahead) << "nothing played, nothing more written";
    // Pretends that 800 frames were played; the next update must write just those 800 to restore
    // the lead.
    output->queued -= 800;
    audio->update(kFrame);
    EXPECT_EQ(output->queued, ahead);
    EXPECT_EQ(output->written.size(), static_cast<std::size_t>(2 * (ahead + 800)));
    // A long stall asks for more, within a bound.
    output->queued = 0;
    // The step counts for at most 0.1 s of the lead, 8820 frames for two steps, and kFedMaxFrames
    // caps the total.
    audio->update(5.0f);
    EXPECT_EQ(output->queued, std::min(AudioSystem::kFedMaxFrames,
                                       AudioSystem::kFedAheadFrames + int(2 * 0.1 * 44100)));
}

TEST_F(FedAudioTest, APausedOutputHearsNothingOfWhatPlayedMeanwhile) {
    *output->isRunning = true;
    audio->update(kFrame);
    const std::size_t before = output->written.size();
    *output->isRunning = false;
    const VoiceId shot = audio->play(sineClip(441, 4410), 1);
    for (int i = 0; i < 10; ++i) audio->update(kFrame);
    *output->isRunning = true;
    // Without an empty queue the update might have nothing to write, and the silence check would
    // look at no samples.
    output->queued = 0;
    audio->update(kFrame);
    EXPECT_FALSE(audio->isPlaying(shot));
    EXPECT_EQ(loudest(output->written, before), 0.0f);
}

}  // namespace
}  // namespace tolvaro::test
