/*
 * Plays a two-second rewarded video on the drawn card and checks its countdown, progress bar,
 * layout, closing and hold on input. The fixture makes a video ready, show() opens the card and
 * notes the clock, and the callback stores the outcome in `result`. Tests then step game time or
 * send presses and Back, and compare the card's objects with that outcome.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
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
        // With readyAfterSeconds at 0, the single step after this is enough to make a video ready.
        scene.services->ads().initialize("test");
        scene.step();
    }

    void show() {
        ASSERT_TRUE(scene.services->ads().isReady(AdService::kRewardedVideo));
        // Taken before the card's first frame, so that frame counts towards the time in
        // watchUntil().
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
    // Empty means that the card has not answered yet, which is different from every AdResult.
    std::optional<AdResult> result;
    double openedAt = 0;
};

TEST_F(VideoCardScreenTest, CountsDownAndReportsFinishedAfterItsTime) {
    show();
    // The label rounds the remaining seconds up. With the frame in show(), about 0.52 s have
    // passed at the next check and 1.48 s remain, still 2; at about 1.12 s, 0.88 s remain, so 1;
    // at about 2.07 s the reward is earned.
    EXPECT_EQ(countdown(), "REWARD IN 2");
    scene.stepSeconds(0.5);
    EXPECT_EQ(countdown(), "REWARD IN 2");
    scene.stepSeconds(0.6);
    EXPECT_EQ(countdown(), "REWARD IN 1");
    scene.stepSeconds(0.95);
    EXPECT_EQ(countdown(), "REWARD EARNED");
    EXPECT_FALSE(result) << "no answer while the reward shows";
    // The earned text stays up for the hold time before the card answers and goes away, so the
    // wait must cover all of it.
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
    // The card is three times the picture on this view.
    const float track = ServiceOverlay::units(DrawnVideoCard::trackPixels(3));
    // The frame in show() plus one second makes 61 of 120 frames, or 0.508, which the tolerance of
    // 0.02 allows for.
    EXPECT_NEAR(filled() / track, 0.5, 0.02);
    scene.stepSeconds(1.05);
    // About 2.07 s have passed by now, more than the video lasts, so this also shows that the bar
    // stops at the end of its track.
    EXPECT_FLOAT_EQ(filled(), track) << "the whole track";
}

TEST_F(VideoCardScreenTest, TheCardNamesTheRewardAndFitsTheView) {
    struct Case {
        const char* what;
        AdReward reward;
        int screenWidth;  // 720 pixels high
        int scale;        // target pixels a texel of the picture
    };
    const Case cases[] = {
        {"coins at 16:9", {"+25", "sprites/coin_icon"}, 1280, 3},
        {"a revive at 4:3", {"REVIVE", "sprites/heart"}, 960, 2},
        {"nothing named", {}, 1280, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The step after this lets the new width take effect, and the next video get ready, before
        // the card opens.
        scene.fx.engine->clock().screenWidth = c.screenWidth;
        scene.step();
        ASSERT_TRUE(scene.services->ads().isReady(AdService::kRewardedVideo));
        scene.services->ads().show(AdService::kRewardedVideo, c.reward,
                                   [this](AdResult r) { result = r; });
        scene.step();
        ASSERT_NE(scene.find(kCard), nullptr);
        EXPECT_EQ(scene.text(std::string(kCard) + "/RewardText"), c.reward.text);
        GameObject* icon = scene.find(std::string(kCard) + "/RewardIcon");
        // The icon object exists only when the reward names a picture.
        EXPECT_EQ(icon != nullptr, !c.reward.icon.empty());
        if (icon) {
            EXPECT_EQ(icon->getComponent<SpriteRenderer>()->texture->path, c.reward.icon);
        }
        // The picture is 160 texels wide, and no more than the view.
        auto* card = scene.find(std::string(kCard) + "/Card")->getComponent<SpriteRenderer>();
        // Dividing by the world size of one pixel turns the width into target pixels: 160 texels
        // give 480 at scale 3 and 320 at scale 2.
        const float pixels = card->worldSize().x / ServiceOverlay::units(1);
        EXPECT_NEAR(pixels, 160.0f * static_cast<float>(c.scale), 0.01f);
        scene.escape();
        scene.step(2);
        ASSERT_TRUE(result);
    }
}

TEST_F(VideoCardScreenTest, ClosingIsSkippedBeforeTheEndAndFinishedAfter) {
    struct Case {
        const char* what;
        double watchFor;
        bool byEscape;
        AdResult expected;
    };
    // Two seconds are 120 frames. A frame short is 119, and the close itself steps the 120th,
    // which must still count as skipped; a frame over is 121, when the reward is showing but its
    // hold has not ended.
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
        // Without this the answer of the previous case would still be there and fail the check
        // made before closing.
        result.reset();
        // Each show waits for the next video.
        scene.step();
        show();
        // The close button is held from the start and acts when let go.
        if (!c.byEscape) scene.pressOn(std::string(kCard) + "/Close");
        // Measured from the opening, so the frame used by pressing the button is included and both
        // ways of closing are tried at the same moment.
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
        // Back was used up by closing the card and must not also reach the quit request.
        EXPECT_FALSE(scene.quitAsked);
    }
}

TEST_F(VideoCardScreenTest, ThePlayFieldBehindGetsNoPresses) {
    show();
    scene.pressAt(0.3f, 0.4f);
    scene.release();
    scene.pressAt(0.9f, 0.5f);  // over the game's own button, too
    scene.release();
    // A Probe notes each press it gets under its tag, so zero for both means that neither press
    // went through the card.
    EXPECT_EQ(ServiceScreenScene::presses("field"), 0);
    EXPECT_EQ(ServiceScreenScene::presses("hud"), 0);
    EXPECT_FALSE(result) << "a press on the card is no close";
}

}  // namespace
}  // namespace tolvaro::test
