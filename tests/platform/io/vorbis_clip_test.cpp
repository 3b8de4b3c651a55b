/*
 * Checks the way from Ogg Vorbis bytes to a playable clip. VorbisDecoder reports the sound as the
 * file holds it, and ResourceStore turns it into a clip at 44100 Hz, either at once or later. A
 * clip left for later starts without samples and is filled by decodeOnePending or by the time it
 * has been played. Length and pitch are measured to show that the conversion kept the tone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/audio_system.hpp"
#include "platform/resources/resource_store.hpp"
#include "platform/resources/vorbis_decoder.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// A fixture that cannot be opened gives an empty string, which then shows as a failed decode.
std::string fixture(const std::string& name) {
    std::ifstream in(sourcePath("tests/platform/io/fixtures/" + name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Upward zero crossings per second: the pitch of a plain tone.
double pitchOf(const AudioClip& clip) {
    // A quarter of a second at 441 Hz holds about 110 crossings, so one crossing lost at an edge
    // shifts the result by 4 Hz. The tests allow 8.
    int crossings = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
        if (clip.samples[i - 1] < 0 && clip.samples[i] >= 0) ++crossings;
    return crossings / clip.seconds();
}

TEST(VorbisClipTest, DecodesToMonoAtTheMixersRate) {
    // Both fixtures: a quarter of a second of a 441 Hz tone, encoded by oggenc.
    struct Case {
        const char* file;
        int rate;
        int channels;
    };
    for (const Case& c :
         {Case{"tone_441hz_mono.ogg", 44100, 1}, Case{"tone_441hz_stereo_22k.ogg", 22050, 2}}) {
        SCOPED_TRACE(c.file);
        const std::string bytes = fixture(c.file);
        const auto sound = VorbisDecoder::decode(bytes);
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->sampleRate, c.rate);
        EXPECT_EQ(sound->channels, c.channels);
        const AudioClipRef clip = ResourceStore::decodeOgg("tone", bytes);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->sampleRate, 44100);
        // Length and pitch catch a missing rate conversion: the 22050 Hz samples played at 44100
        // Hz would last 0.125 s and sound at 882 Hz.
        EXPECT_NEAR(clip->seconds(), 0.25, 0.002);
        EXPECT_NEAR(pitchOf(*clip), 441, 8);
    }
}

TEST(VorbisClipTest, DamagedOrForeignBytesDecodeToNothing) {
    const std::string whole = fixture("tone_441hz_mono.ogg");
    for (const std::string& bytes :
         {std::string(), std::string("OggS"), whole.substr(0, 200), std::string(4096, '\x7f')}) {
        EXPECT_FALSE(VorbisDecoder::decode(bytes)) << bytes.size() << " bytes";
        EXPECT_FALSE(ResourceStore::decodeOgg("broken", bytes));
        // The deferred way has to refuse bad bytes up front too, since its caller would otherwise
        // hold a clip that can never be filled.
        EXPECT_FALSE(ResourceStore::decodeOggLater("broken", bytes)) << "refused at load";
    }
}

TEST(VorbisClipTest, AStoreFindsAnOggClipWhereThereIsNoWav) {
    const std::string dir = makeTempDir();
    std::filesystem::copy_file(sourcePath("tests/platform/io/fixtures/tone_441hz_mono.ogg"),
                               dir + "/beep.ogg");
    Log log;
    log.setEchoToStderr(false);
    ResourceStore store({dir}, log);
    const AudioClipRef clip = store.clip("beep");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->samples.empty()) << "decoded after the load, not during it";
    EXPECT_TRUE(store.decodeOnePending());
    // `clip` was taken before the decoding, so the samples have to arrive in that same object.
    EXPECT_NEAR(clip->seconds(), 0.25, 0.002);
    EXPECT_FALSE(store.decodeOnePending()) << "nothing else waits";
    EXPECT_EQ(store.clip("beep"), clip) << "decoded once";
    std::filesystem::remove_all(dir);
}

TEST(VorbisClipTest, AClipStillToBeDecodedPlaysInFull) {
    // No store is at hand to call decodeOnePending, so the samples checked below have to be there
    // once play returns.
    const AudioClipRef clip = ResourceStore::decodeOggLater("tone", fixture("tone_441hz_mono.ogg"));
    ASSERT_TRUE(clip);
    Log log;
    log.setEchoToStderr(false);
    const std::unique_ptr<AudioSystem> audio = AudioSystem::create(true, log);
    EXPECT_NE(audio->play(clip), kNoVoice);
    EXPECT_NEAR(clip->seconds(), 0.25, 0.002);
    EXPECT_NEAR(pitchOf(*clip), 441, 8);
}

}  // namespace
}  // namespace tolvaro::test
