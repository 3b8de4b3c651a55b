/*
 * Checks AudioSource in a running engine, from the start of a voice to its end. The fixture writes
 * a beep as a WAV file into a temporary folder, and a ResourceStore on that folder hands it to
 * scenes given as JSON and to music made in code. step() runs the engine's frame and then the
 * audio's update, and the lengths expected are counted in such pairs. The audio system's voice
 * count shows whether a source that ended or was destroyed left a voice behind.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/audio/audio_components.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/synth_clips.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_error.hpp"
#include "platform/engine/engine.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

constexpr float kFrame = FrameClock::kFixedStep;
constexpr int kBeepSamples = 22050;  // 30 frames at pitch 1

/// A 16-bit mono PCM WAV file, as the asset tools write them.
void writeWav(const std::string& path, const AudioClip& clip) {
    std::ofstream out(path, std::ios::binary);
    // WAV numbers are stored low byte first; shifting them out keeps that order on any machine.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the first 8 bytes of the 44-byte header, hence 36. For the beep it is
    // 36 + 44100 = 44136.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes a second: one channel of two bytes a sample. The 2 and the 16 that follow are the
    // bytes of a sample frame and the bits of a sample.
    u32(static_cast<std::uint32_t>(clip.sampleRate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // The cast keeps the bits of a negative sample: -1 is written as ff ff.
    for (const std::int16_t s : clip.samples) u16(static_cast<std::uint16_t>(s));
}

class AudioSourceTest : public testing::Test {
  protected:
    // The context gets its audio system before any scene is loaded, because a source that plays on
    // awake needs it during the load.
    AudioSourceTest() {
        log.setEchoToStderr(false);
        registerAudioComponents(registry);
        folder = makeTempDir();
        writeWav(folder + "/beep.wav", *squareClip(100, kBeepSamples, 0.3));
        resources = std::make_unique<ResourceStore>(std::vector<std::string>{folder}, log);
        audio = AudioSystem::create(true, log);
        engine = std::make_unique<Engine>(registry, log, *resources);
        engine->context().audioPtr = audio.get();
    }
    // The engine goes first, while the audio system its sources use is still alive; the folder
    // goes once the scene is gone.
    ~AudioSourceTest() override {
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    // Building replaces the scene that was there. A bad setting leaves here as a SceneError.
    void load(const std::string& json) {
        engine->scene().build(engine->loader().parse(json, "test.json", "Test"));
    }
    /// What the application does each frame: the engine's frame, then the audio's bookkeeping.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine->frame(kFrame);
            audio->update(kFrame);
        }
    }
    AudioSource& sourceOf(const std::string& name) {
        GameObject* object = engine->scene().find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->getComponent<AudioSource>();
    }
    /// The game's music: an object made at run time, given the clip, played at `pitch`.
    AudioSource& startMusic(float pitch) {
        GameObject& music = engine->scene().createObject("Music");
        auto* source = music.addComponent<AudioSource>();
        source->setClip(resources->clip("beep"));
        source->pitch = pitch;
        source->play();
        return *source;
    }

    Log log;
    ComponentRegistry registry;
    std::string folder;
    std::unique_ptr<ResourceStore> resources;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<Engine> engine;
};

TEST_F(AudioSourceTest, SceneSourcePlaysOnAwakeThroughTheContext) {
    load(R"({"objects": [
        {"name": "Jingle", "components": [
            {"type": "AudioSource", "clip": "beep", "pitch": 1.4, "volume": 0.5,
             "playOnAwake": true}]},
        {"name": "Quiet", "components": [{"type": "AudioSource", "clip": "beep"}]}]})");
    AudioSource& jingle = sourceOf("Jingle");
    ASSERT_TRUE(jingle.clip);
    EXPECT_EQ(jingle.clip->samples.size(), static_cast<std::size_t>(kBeepSamples));
    EXPECT_TRUE(jingle.isPlaying());
    EXPECT_FALSE(sourceOf("Quiet").isPlaying());
    EXPECT_EQ(audio->activeVoiceCount(), 1);
    step(21);  // 22050 / 1.4 = 15750 frames of output, 21.4 game frames
    EXPECT_TRUE(jingle.isPlaying());
    step();
    EXPECT_FALSE(jingle.isPlaying());
    EXPECT_EQ(audio->activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, MusicAtEachPitchEndsWhenItsClipDoes) {
    // At 1.4 a frame uses up 735 * 1.4 = 1029 samples, and 22050 / 1029 = 21.4, so the clip ends
    // in frame 22. At 1.2 it comes out at exactly 25.
    struct Case {
        float pitch;
        int framesToEnd;  // ceil(22050 / (735 * pitch))
    };
    for (const Case& c :
         {Case{1.0f, 30}, Case{1.1f, 28}, Case{1.2f, 25}, Case{1.3f, 24}, Case{1.4f, 22}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource& music = startMusic(c.pitch);
        step(c.framesToEnd - 1);
        EXPECT_TRUE(music.isPlaying());
        step();
        EXPECT_FALSE(music.isPlaying());
        // Each pass makes its own "Music" object, so the old one is removed first.
        engine->scene().destroyImmediate(music.gameObject());
    }
}

TEST_F(AudioSourceTest, PitchChangesApplyWhilePlaying) {
    // Ten frames in at pitch 1, 14700 samples remain: ten more frames at pitch 2.
    for (const bool throughSetter : {true, false}) {
        SCOPED_TRACE(throughSetter ? "setPitch" : "field");
        AudioSource& music = startMusic(1.0f);
        step(10);
        if (throughSetter)
            music.setPitch(2);
        else
            music.pitch = 2;  // picked up in the late step of the next frame
        // Both ways take the same ten frames at 1470 samples each: the late step runs inside
        // engine->frame(), before audio->update(), so an assigned pitch already counts in the next
        // frame.
        step(9);
        EXPECT_TRUE(music.isPlaying());
        step();
        EXPECT_FALSE(music.isPlaying());
        engine->scene().destroyImmediate(music.gameObject());
    }
}

TEST_F(AudioSourceTest, VoicesEndWithTheirObjects) {
    AudioSource& music = startMusic(1.0f);
    music.loop = true;
    // Playing again takes up the new loop setting and must not add a second voice, so the count
    // stays at 1.
    music.play();
    EXPECT_EQ(audio->activeVoiceCount(), 1);

    // A copy carries the settings, not the voice.
    GameObject& copy = engine->scene().instantiate(music.gameObject(), {}, {});
    AudioSource& copied = *copy.getComponent<AudioSource>();
    EXPECT_FALSE(copied.isPlaying());
    EXPECT_EQ(copied.clip, music.clip);
    EXPECT_TRUE(copied.loop);
    copied.play();
    EXPECT_EQ(audio->activeVoiceCount(), 2);

    engine->scene().destroyImmediate(music.gameObject());
    EXPECT_EQ(audio->activeVoiceCount(), 1);
    // Loading another scene ends the voices of the old one.
    load(R"({"objects": []})");
    EXPECT_EQ(audio->activeVoiceCount(), 0);

    AudioSource& next = startMusic(1.0f);
    // Taking the clip away ends the voice, and play() without a clip starts none.
    next.setClip(nullptr);
    EXPECT_FALSE(next.isPlaying());
    next.play();
    EXPECT_FALSE(next.isPlaying());
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemItDoesNothing) {
    // Has to come before the load, so that playing on awake already meets the missing system.
    engine->context().audioPtr = nullptr;
    load(R"({"objects": [{"name": "Jingle", "components": [
        {"type": "AudioSource", "clip": "beep", "playOnAwake": true, "loop": true}]}]})");
    AudioSource& jingle = sourceOf("Jingle");
    EXPECT_FALSE(jingle.isPlaying());
    jingle.play();
    jingle.setPitch(1.2f);
    jingle.setVolume(0.3f);
    step(3);
    EXPECT_FALSE(jingle.isPlaying());
    jingle.stop();
    engine->scene().destroyImmediate(jingle.gameObject());
    // The fixture's audio system still exists, only cut off from the context, so none of the calls
    // above may have reached it.
    EXPECT_EQ(audio->activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, BadSettingsFailTheLoad) {
    struct Case {
        const char* fields;
        const char* message;
    };
    for (const Case& c : {Case{R"("pitch": 0)", "pitch must be above 0"},
                          Case{R"("volume": 1.5)", "volume must be between 0 and 1"},
                          Case{R"("clip": "nothing_here")", "no sound named 'nothing_here'"},
                          Case{R"("loop": "yes")", "loop"}}) {
        SCOPED_TRACE(c.fields);
        const std::string json = std::string(R"({"objects": [{"name": "S", "components": [)") +
                                 R"({"type": "AudioSource", )" + c.fields + "}]}]}";
        try {
            load(json);
            // Reached only when the load did not throw, which would otherwise let the bad setting
            // pass unnoticed.
            ADD_FAILURE() << "loaded";
        } catch (const SceneError& e) {
            // The message has to name both the cause and the component type, so that whoever wrote
            // the scene can find the place.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("AudioSource"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace tolvaro::test
