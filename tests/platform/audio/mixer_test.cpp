/*
 * Plays synthetic waves through a Mixer and compares the rendered samples with values worked out
 * by hand. Most tests start a voice with play, pull frames with render, and then look at the
 * samples or at whether the id is still playing. Rendering is what moves a voice on, so the number
 * of frames until it ends measures its playback rate. Output is interleaved stereo: frame f has
 * its left sample at index 2 * f. The rest covers the voice pool, the limiter, and ids that no
 * longer name a voice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/mixer.hpp"
#include "platform/audio/synth_clips.hpp"

namespace tolvaro::test {
namespace {

/// Renders one frame at a time until the voice ends; returns the left channel it played.
std::vector<float> playToEnd(Mixer& mixer, VoiceId id, int maxFrames = 200000) {
    std::vector<float> left;
    float frame[2];
    while (mixer.isPlaying(id) && static_cast<int>(left.size()) < maxFrames) {
        mixer.render(frame, 1);
        left.push_back(frame[0]);
    }
    return left;
}

/// Sign changes between non-zero samples in the first `window` samples.
int zeroCrossings(const std::vector<float>& signal, std::size_t window) {
    int crossings = 0;
    int last = 0;
    for (std::size_t i = 0; i < window && i < signal.size(); ++i) {
        const int sign = signal[i] > 0 ? 1 : (signal[i] < 0 ? -1 : 0);
        if (sign != 0 && last != 0 && sign != last) ++crossings;
        // A zero leaves the last sign as it was, so plus, zero, minus is one crossing and plus,
        // zero, plus is none. A sine that lands exactly on zero is therefore not counted twice.
        if (sign != 0) last = sign;
    }
    return crossings;
}

std::vector<float> renderStereo(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    mixer.render(out.data(), frames);
    return out;
}

TEST(MixerTest, PitchIsThePlaybackRate) {
    constexpr int kSamples = 22050;
    // At pitch 1.4 the clip lasts 22050 / 1.4 = 15750 frames, so the window is full for each pitch
    // tested.
    constexpr std::size_t kWindow = 14000;  // shorter than the clip at the highest pitch
    const AudioClipRef clip = sineClip(441, kSamples);

    Mixer reference;
    const std::vector<float> base = playToEnd(reference, reference.play(clip, 1, 1, false));
    ASSERT_EQ(base.size(), static_cast<std::size_t>(kSamples));
    const int baseCrossings = zeroCrossings(base, kWindow);
    ASSERT_NEAR(baseCrossings, 280, 1);  // 441 Hz: two crossings every 100 frames

    for (const float pitch : {1.1f, 1.2f, 1.3f, 1.4f, 0.75f}) {
        SCOPED_TRACE(pitch);
        Mixer mixer;
        const std::vector<float> played = playToEnd(mixer, mixer.play(clip, 1, pitch, false));
        // Duration and crossings are checked separately: a voice could end at the right time and
        // still sound at the wrong pitch.
        EXPECT_NEAR(static_cast<double>(played.size()), kSamples / pitch, 1.0);
        EXPECT_NEAR(static_cast<double>(base.size()) / played.size(), pitch, 1e-3 * pitch);
        const double rate = static_cast<double>(zeroCrossings(played, kWindow)) / baseCrossings;
        EXPECT_NEAR(rate, pitch, 0.01 * pitch);
    }
}

TEST(MixerTest, ClipsAtAnotherRateKeepTheirDuration) {
    Mixer mixer;
    // 11025 samples at 22050 Hz are half a second, which is 22050 output frames at 44100 Hz. Pitch
    // 2 cancels the half rate and gives one sample per frame.
    const AudioClipRef half = sineClip(441, 11025, 0.5, 22050);
    EXPECT_EQ(playToEnd(mixer, mixer.play(half, 1, 1, false)).size(), 22050u);
    EXPECT_EQ(playToEnd(mixer, mixer.play(half, 1, 2, false)).size(), 11025u);
}

TEST(MixerTest, InterpolatesLinearlyBetweenSamples) {
    auto ramp = std::make_shared<AudioClip>();
    for (int i = 0; i < 10; ++i) ramp->samples.push_back(static_cast<std::int16_t>(1000 * i));
    Mixer mixer;
    const std::vector<float> played = playToEnd(mixer, mixer.play(ramp, 1, 0.5f, false));
    ASSERT_EQ(played.size(), 20u);
    // At half speed frame k reads position k / 2, so frame 3 lies between 1000 and 2000 and gives
    // 1500. Frame 19 is left out because position 9.5 has no sample after it to blend with.
    for (std::size_t k = 0; k < 19; ++k) EXPECT_NEAR(played[k] * 32768, 500.0 * k, 0.05) << k;
}

TEST(MixerTest, PitchChangeTakesEffectOnTheNextFrame) {
    Mixer mixer;
    const VoiceId id = mixer.play(sineClip(441, 22050), 1, 1, false);
    renderStereo(mixer, 11025);
    mixer.setPitch(id, 2);
    // 11025 / 2 is 5512.5, and the half frame left at the end still takes a whole one, hence 5513.
    EXPECT_EQ(playToEnd(mixer, id).size(), 5513u);  // 11025 samples left, two per frame
}

TEST(MixerTest, VoiceAndMasterVolumeScaleTheOutput) {
    struct Case {
        float volume, master, peak;
    };
    const AudioClipRef square = squareClip(64, 1000, 0.5);
    const float level = square->samples[0] / 32768.0f;
    // The last case asks for volume 3 and expects the level of volume 1: a voice's volume is
    // capped. Half of full scale passes the limiter unchanged, so the peaks can be compared
    // directly.
    for (const Case& c : {Case{1, 1, level}, Case{0.5f, 1, level / 2}, Case{1, 0.5f, level / 2},
                          Case{0.25f, 0.5f, level / 8}, Case{0, 1, 0}, Case{3, 1, level}}) {
        SCOPED_TRACE(testing::Message() << c.volume << " x " << c.master);
        Mixer mixer;
        mixer.setMasterVolume(c.master);
        mixer.play(square, c.volume, 1, false);
        const std::vector<float> out = renderStereo(mixer, 64);
        EXPECT_NEAR(out[0], c.peak, 1e-6);
        EXPECT_EQ(out[0], out[1]);
        EXPECT_NEAR(out[2 * 40], -c.peak, 1e-6);  // second half of the period
    }
}

TEST(MixerTest, MuteSilencesWhileVoicesGoOn) {
    const AudioClipRef square = squareClip(50, 1000, 0.5);
    Mixer reference;
    reference.play(square, 1, 1.3f, false);
    // 600 frames at pitch 1.3 use 780 of the 1000 samples, so the voice is still playing at the
    // end of the comparison.
    const std::vector<float> expected = renderStereo(reference, 600);

    Mixer mixer;
    const VoiceId id = mixer.play(square, 1, 1.3f, false);
    mixer.setMuted(true);
    for (const float s : renderStereo(mixer, 500)) ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(mixer.isPlaying(id));
    mixer.setMuted(false);
    const std::vector<float> after = renderStereo(mixer, 100);
    // The muted part was 500 frames, or 1000 floats, so the sound must resume at that index. Exact
    // equality shows that muting does not change how the position moves.
    for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], expected[1000 + i]) << i;
}

TEST(MixerTest, ManyLoudVoicesStayInRangeAndKeepTheirSign) {
    Mixer mixer;
    const AudioClipRef square = squareClip(100, 4096, 1.0);
    // The voices start together and share one clip, so they add up without cancelling, the worst
    // case for the limiter.
    for (int i = 0; i < Mixer::kDefaultVoices; ++i) mixer.play(square, 1, 1, false);
    mixer.setMasterVolume(1);
    const std::vector<float> out = renderStereo(mixer, 4096);
    for (std::size_t f = 0; f < 4096; ++f) {
        const float s = out[2 * f];
        ASSERT_LE(std::fabs(s), 1.0f) << f;
        // Thirty-two full-scale squares in phase: loud, but never wrapped to the other side.
        ASSERT_GT(f % 100 < 50 ? s : -s, Mixer::kLimiterKnee) << f;
    }
}

TEST(MixerTest, LimiterIsSmoothAndBounded) {
    EXPECT_EQ(Mixer::limit(0.5f), 0.5f);
    EXPECT_EQ(Mixer::limit(-Mixer::kLimiterKnee), -Mixer::kLimiterKnee);
    EXPECT_EQ(Mixer::limit(std::nanf("")), 0.0f);
    EXPECT_EQ(Mixer::limit(INFINITY), 1.0f);
    float previous = Mixer::limit(-40);
    for (float x = -40; x <= 40; x += 0.001f) {
        const float y = Mixer::limit(x);
        ASSERT_GE(y, previous) << x;
        // The input rises by 0.001 a step, so the output may rise no faster than the input, with a
        // little room for float rounding.
        ASSERT_LE(y - previous, 0.0011f) << x;  // no jump at the knee
        ASSERT_LE(std::fabs(y), 1.0f);
        previous = y;
    }
}

TEST(MixerTest, FinishedVoicesFreeThemselves) {
    Mixer mixer;
    const AudioClipRef shortClip = squareClip(10, 100, 0.5);
    const VoiceId id = mixer.play(shortClip, 1, 1, false);
    const std::vector<float> out = renderStereo(mixer, 256);
    EXPECT_NE(out[2 * 99], 0.0f);
    for (std::size_t i = 2 * 100; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    // The audio thread never drops the last reference; releaseFinished does.
    EXPECT_EQ(shortClip.use_count(), 2);
    mixer.releaseFinished();
    EXPECT_EQ(shortClip.use_count(), 1);

    std::vector<VoiceId> again;
    // Filling the pool to capacity makes sure that the slot of the first voice is used again.
    for (int i = 0; i < mixer.capacity(); ++i) again.push_back(mixer.play(shortClip, 1, 1, false));
    EXPECT_EQ(mixer.activeVoiceCount(), mixer.capacity());
    EXPECT_FALSE(mixer.isPlaying(id)) << "a reused slot must not revive an old id";
}

TEST(MixerTest, LoopingVoiceWrapsAround) {
    Mixer mixer;
    const VoiceId id = mixer.play(sineClip(441, 100), 1, 1, true);
    const std::vector<float> out = renderStereo(mixer, 350);
    // 441 Hz at 44100 Hz has a period of 100 samples, the length of the clip, so a correct wrap
    // repeats exactly, with no gap or doubled sample at the seam.
    for (std::size_t f = 0; f + 100 < 350; ++f) ASSERT_EQ(out[2 * f], out[2 * (f + 100)]) << f;
    EXPECT_TRUE(mixer.isPlaying(id));
    mixer.stop(id);
    EXPECT_FALSE(mixer.isPlaying(id));
}

TEST(MixerTest, FullPoolTakesOverTheOldestOneShot) {
    const AudioClipRef clip = sineClip(441, 1000);
    Mixer mixer(4);
    const VoiceId music = mixer.play(clip, 1, 1, true);
    std::vector<VoiceId> shots;
    // The music and three shots fill the four slots. The fourth shot takes the place of shots[0],
    // although the music is older, because loops are spared while a one-shot can go.
    for (int i = 0; i < 4; ++i) shots.push_back(mixer.play(clip, 1, 1, false));
    EXPECT_TRUE(mixer.isPlaying(music));
    EXPECT_FALSE(mixer.isPlaying(shots[0]));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(mixer.isPlaying(shots[i]));
    EXPECT_EQ(mixer.activeVoiceCount(), 4);

    // With nothing but loops in the pool, the oldest loop gives way, so a new sound is still
    // played.
    Mixer loops(2);
    const VoiceId first = loops.play(clip, 1, 1, true);
    const VoiceId second = loops.play(clip, 1, 1, true);
    const VoiceId third = loops.play(clip, 1, 1, true);
    EXPECT_FALSE(loops.isPlaying(first));
    EXPECT_TRUE(loops.isPlaying(second));
    EXPECT_TRUE(loops.isPlaying(third));
}

TEST(MixerTest, NullEmptyAndStaleIdsAreHarmless) {
    Mixer mixer;
    EXPECT_EQ(mixer.play(nullptr, 1, 1, false), kNoVoice);
    EXPECT_EQ(mixer.play(std::make_shared<AudioClip>(), 1, 1, true), kNoVoice);
    const VoiceId id = mixer.play(sineClip(441, 100), 1, 1, false);
    mixer.stop(id);
    mixer.stop(id);
    mixer.stop(kNoVoice);
    mixer.setPitch(id, 2);
    // This id was never handed out by the mixer.
    mixer.setVolume(12345, 1);
    EXPECT_FALSE(mixer.isPlaying(kNoVoice));
    EXPECT_EQ(mixer.activeVoiceCount(), 0);
    for (const float s : renderStereo(mixer, 64)) ASSERT_EQ(s, 0.0f);
}

TEST(MixerTest, AdvanceEndsVoicesWhereRenderWould) {
    const AudioClipRef clip = sineClip(441, 22050);
    for (const float pitch : {1.0f, 1.1f, 1.2f, 1.3f, 1.4f}) {
        SCOPED_TRACE(pitch);
        Mixer rendered;
        // The rendered length is the reference. At pitch 1.3 the clip runs out after about 16961.5
        // frames, so both ways must end the voice in frame 16962 and not before.
        const auto frames = static_cast<std::int64_t>(
            playToEnd(rendered, rendered.play(clip, 1, pitch, false)).size());
        Mixer silent;
        const VoiceId id = silent.play(clip, 1, pitch, false);
        silent.advance(frames - 1);
        EXPECT_TRUE(silent.isPlaying(id));
        silent.advance(1);
        EXPECT_FALSE(silent.isPlaying(id));
    }
}

}  // namespace
}  // namespace tolvaro::test
