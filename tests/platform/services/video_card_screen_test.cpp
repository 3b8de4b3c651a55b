#include <gtest/gtest.h>

#include <optional>

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/services/drawn_video_card.hpp"
#include "platform/services/service_overlay.hpp"
#include "service_screen_scene.hpp"

namespace tolvaro::test {
namespace {

constexpr const char* kCard = "ServiceOverlay/VideoCard";

// A two-second video, ready at once.
class VideoCardScreenTest : public ::testing::Test {
  protected:
    VideoCardScreenTest() {
        scene.services->ads().initialize("test");
        scene.step();
    }

    void show() {
        ASSERT_TRUE(scene.services->ads().isReady(AdService::kRewardedVideo));
        openedAt = scene.fx.engine->clock().time;
        scene.services->ads().show(AdService::kRewardedVideo, [this](AdResult r) { result = r; });
        scene.step();
        ASSERT_NE(scene.find(kCard), nullptr);
    }

    // Steps until the card has been up this long (its countdown runs on the frame times).
    void watchUntil(double seconds) {
        while (scene.fx.engine->clock().time - openedAt + 1e-6 < seconds) scene.step();
    }

    std::string countdown() const { return scene.text(std::string(kCard) + "/Countdown"); }

    ServiceScreenScene scene{R"({"ads": {"readyAfterSeconds": 0, "videoSeconds": 2}})"};
    std::optional<AdResult> result;
    double openedAt = 0;
};

TEST_F(VideoCardScreenTest, CountsDownAndReportsFinishedAfterItsTime) {
    show();
    EXPECT_EQ(countdown(), "REWARD IN 2");
    scene.stepSeconds(0.5);
    EXPECT_EQ(countdown(), "REWARD IN 2");
    scene.stepSeconds(0.6);
    EXPECT_EQ(countdown(), "REWARD IN 1");
    scene.stepSeconds(0.95);
    EXPECT_EQ(countdown(), "REWARD EARNED");
    EXPECT_FALSE(result) << "no answer while the reward shows";
    scene.stepSeconds(DrawnVideoCard::kEarnedHoldSeconds + 0.1);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, AdResult::Finished);
    EXPECT_EQ(scene.find(kCard), nullptr);
}

TEST_F(VideoCardScreenTest, TheBarFillsWithTheSeconds) {
    show();
    GameObject* fill = scene.find(std::string(kCard) + "/Fill");
    GameObject* knob = scene.find(std::string(kCard) + "/Knob");
    ASSERT_TRUE(fill && knob);
    auto filled = [&] { return fill->getComponent<MeshRenderer>()->slots[0].size.x; };
    // Where the track starts: the knob rides the end of the fill.
    const float left = knob->localPosition().x - filled();
    EXPECT_LT(filled(), ServiceOverlay::units(4)) << "a frame in, the bar is nearly empty";
    scene.stepSeconds(1);
    EXPECT_FLOAT_EQ(knob->localPosition().x - left, filled());
    EXPECT_NEAR(filled() / ServiceOverlay::units(256), 0.5, 0.02);
    scene.stepSeconds(1.05);
    EXPECT_FLOAT_EQ(filled(), ServiceOverlay::units(256)) << "the whole track";
}

TEST_F(VideoCardScreenTest, ClosingIsSkippedBeforeTheEndAndFinishedAfter) {
    struct Case {
        const char* what;
        double watchFor;
        bool byEscape;
        AdResult expected;
    };
    const Case cases[] = {
        {"closed at once", 0.0, false, AdResult::Skipped},
        {"closed a frame short", 2.0 - 1.0 / 60, false, AdResult::Skipped},
        {"escape early", 1.0, true, AdResult::Skipped},
        {"escape a frame short", 2.0 - 1.0 / 60, true, AdResult::Skipped},
        {"closed on the reward", 2.0 + 1.0 / 60, false, AdResult::Finished},
        {"escape on the reward", 2.0 + 1.0 / 60, true, AdResult::Finished},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        result.reset();
        // Each show waits for the next video.
        scene.step();
        show();
        // The close button is held from the start and acts when let go.
        if (!c.byEscape) scene.pressOn(std::string(kCard) + "/Close");
        watchUntil(c.watchFor);
        EXPECT_FALSE(result);
        if (c.byEscape) {
            scene.escape();
        } else {
            scene.release();
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.expected);
        EXPECT_EQ(scene.find(kCard), nullptr);
        EXPECT_FALSE(scene.quitAsked);
    }
}

TEST_F(VideoCardScreenTest, ThePlayFieldBehindGetsNoPresses) {
    show();
    scene.pressAt(0.3f, 0.4f);
    scene.release();
    scene.pressAt(0.9f, 0.5f);  // over the game's own button, too
    scene.release();
    EXPECT_EQ(ServiceScreenScene::presses("field"), 0);
    EXPECT_EQ(ServiceScreenScene::presses("hud"), 0);
    EXPECT_FALSE(result) << "a press on the card is no close";
}

}  // namespace
}  // namespace tolvaro::test
