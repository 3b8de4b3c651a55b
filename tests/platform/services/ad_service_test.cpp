/*
 * Checks the local ad service against its settings on simulated time, and the recording and
 * replaying wrappers around an ad service. A video becomes ready some time after initialize, show
 * takes it away, and the answer arrives in a later poll, never inside show. Time moves only
 * through poll, so the tests step it in frames and look just before and just after each limit. The
 * wrapper test has no polling and delivers answers by running the main-thread queue itself.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/scene_session.hpp"
#include "platform/services/main_thread_queue.hpp"
#include "platform/services/recording_ad_service.hpp"
#include "platform/services/replay_ad_service.hpp"
#include "platform/services/scripted_ad_service.hpp"
#include "services_fixture.hpp"

namespace tolvaro::test {
namespace {

constexpr const char* kVideo = AdService::kRewardedVideo;

class LocalAdServiceTest : public ServicesFixture {
  protected:
    /// Polls whole seconds of game time in 1/60 s frames, as the engine does.
    static void play(Services& services, float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number doesn't
        // lose one. That lets split waits add up: 2.9 s is 174 frames and 0.1 s is 6, together the
        // 180 frames of 3 s.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) services.poll(1.0f / 60);
    }
};

TEST_F(LocalAdServiceTest, AVideoIsReadyOnlyAfterTheConfiguredTime) {
    auto services = local(R"({"ads": {"readyAfterSeconds": 3, "available": true}})");
    AdService& ads = services->ads();
    // Five seconds is longer than the configured three, so a wait that began at construction would
    // already be over.
    play(*services, 5);
    EXPECT_FALSE(ads.isReady(kVideo)) << "the wait starts with initialize";
    ads.initialize("1234");
    play(*services, 2.9f);
    EXPECT_FALSE(ads.isReady(kVideo));
    play(*services, 0.1f);
    EXPECT_TRUE(ads.isReady(kVideo));
    EXPECT_FALSE(ads.isReady("bannerAd")) << "unknown placements are never ready";
}

TEST_F(LocalAdServiceTest, EachShowEndsAsTheKnobSaysAndTheNextVideoComesLater) {
    struct Case {
        const char* result;
        AdResult expected;
    };
    for (const Case& c : {Case{"watch", AdResult::Finished}, Case{"skip", AdResult::Skipped},
                          Case{"fail", AdResult::Failed}}) {
        SCOPED_TRACE(c.result);
        auto services = local(
            std::string(R"({"ads": {"readyAfterSeconds": 2, "videoSeconds": 5, "result": ")") +
            c.result + R"("}})");
        AdService& ads = services->ads();
        ads.initialize("1234");
        play(*services, 2);
        ASSERT_TRUE(ads.isReady(kVideo));

        // Keeps every answer rather than the last one, so a second call for the same show would be
        // noticed.
        std::vector<AdResult> results;
        ads.show(kVideo, [&](AdResult r) { results.push_back(r); });
        EXPECT_TRUE(results.empty()) << "answered inside show";
        EXPECT_FALSE(ads.isReady(kVideo));
        // A watched video answers after its full 5 seconds, 294 frames and then 6 more. A skipped
        // or failed one answers at the next poll.
        if (c.expected == AdResult::Finished) {
            play(*services, 4.9f);
            EXPECT_TRUE(results.empty()) << "finished before the card's time was up";
            play(*services, 0.1f);
        } else {
            services->poll(1.0f / 60);
        }
        EXPECT_EQ(results, std::vector<AdResult>{c.expected});

        // The new wait runs from the answer, not from show. Had it started at show, its 2 seconds
        // would have passed during the 5-second video and the next one would be ready already.
        play(*services, 1.9f);
        EXPECT_EQ(results.size(), 1u) << "exactly one answer per show";
        EXPECT_FALSE(ads.isReady(kVideo)) << "the wait starts again after each show";
        play(*services, 0.1f);
        EXPECT_TRUE(ads.isReady(kVideo));
    }
}

TEST_F(LocalAdServiceTest, ShowingWhatIsNotReadyFails) {
    struct Case {
        const char* overlay;
        const char* placement;
        bool initialize;
    };
    // Four separate reasons for not being ready: no ads available, a wait longer than the 10
    // seconds played, no initialize, and an unknown placement.
    const Case cases[] = {
        {R"({"ads": {"available": false}})", kVideo, true},
        {R"({"ads": {"readyAfterSeconds": 100}})", kVideo, true},
        {R"({"ads": {"readyAfterSeconds": 0}})", kVideo, false},
        {R"({"ads": {"readyAfterSeconds": 0}})", "unknownPlacement", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.overlay) + " " + c.placement);
        auto services = local(c.overlay);
        if (c.initialize) services->ads().initialize("1234");
        play(*services, 10);
        EXPECT_FALSE(services->ads().isReady(c.placement));
        // Starts empty, so an answer that doesn't come fails the comparison just as a wrong one
        // does.
        std::optional<AdResult> result;
        services->ads().show(c.placement, [&](AdResult r) { result = r; });
        services->poll(1.0f / 60);
        EXPECT_EQ(result, AdResult::Failed);
    }
}

// A show that wants no answer (a screen that only displays the card) must close quietly through
// every wrapper, recorded or replayed, instead of calling an empty callback.
TEST(AdServiceWrappers, AShowWithoutACallbackClosesQuietly) {
    MainThreadQueue queue;
    SceneSession session;
    session.begin("Main", 1);
    RecordingAdService recording(std::make_unique<ScriptedAdService>(queue), session);
    recording.show(kVideo, nullptr);
    EXPECT_NO_THROW(queue.run());
    // Must hold before the replay below, which has this one event to hand over.
    ASSERT_EQ(session.recording().events.size(), 1u) << "the answer is still noted";

    SceneSession replayed;
    // The replay is requested before begin, and the session starts with the same scene name and
    // number as the recorded one.
    replayed.requestReplay(session.recording());
    replayed.begin("Main", 1);
    ReplayAdService replay(replayed, queue);
    replay.advance();
    replay.show(kVideo, nullptr);
    replayed.nextFrame();
    replay.advance();
    // Shows that there is an answer waiting. Without this check, the run below could pass on an
    // empty queue.
    EXPECT_EQ(queue.pending(), 1u) << "the recorded answer is handed over";
    EXPECT_NO_THROW(queue.run());
}

}  // namespace
}  // namespace tolvaro::test
