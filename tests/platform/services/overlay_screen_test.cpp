/*
 * Checks what the service screens share: the overlay root they hang under, its survival across
 * scene changes, its place in front of the camera, and the order in which escape closes them. A
 * rewarded video card serves as the open screen because its countdown and its result show whether
 * its state was kept. The last test builds the services without screens and expects log output
 * only.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/services/game_services.hpp"
#include "platform/services/service_overlay.hpp"
#include "service_screen_scene.hpp"

namespace tolvaro::test {
namespace {

// A ready delay of 0 makes the video available after a single step, and 3 seconds leave room to
// interrupt it halfway.
constexpr const char* kVideo = R"({"ads": {"readyAfterSeconds": 0, "videoSeconds": 3}})";

class OverlayScreenTest : public ::testing::Test {
  protected:
    // The step between initialize and show gives the ad time to become ready. The result stays
    // empty until the card reports how it ended.
    void showCard() {
        scene.services->ads().initialize("test");
        scene.step();
        scene.services->ads().show(AdService::kRewardedVideo, [this](AdResult r) { result = r; });
        scene.step();
    }

    ServiceScreenScene scene{kVideo};
    std::optional<AdResult> result;
};

TEST_F(OverlayScreenTest, AnOpenCardLivesThroughASceneLoad) {
    showCard();
    scene.stepSeconds(1);
    scene.reloadScene();
    scene.step();
    ASSERT_NE(scene.find("ServiceOverlay/VideoCard"), nullptr);
    // One of the 3 seconds had passed before the load, so a card that started afresh would not
    // read 2 here.
    EXPECT_EQ(scene.text("ServiceOverlay/VideoCard/Countdown"), "REWARD IN 2");
    // This runs well past the 2 seconds left, and the result arrives without a tap on the card.
    scene.stepSeconds(4.5);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, AdResult::Finished);
}

TEST_F(OverlayScreenTest, AnOpenCardComesBackWhenItsRootIsDestroyed) {
    showCard();
    scene.stepSeconds(1);
    // Destroying the root takes the card's objects with it, yet the countdown goes on from 2, so
    // the remaining time must not live in those objects.
    scene.fx.engine->scene().destroy(*scene.find(ServiceOverlay::kRootName));
    scene.step(2);
    ASSERT_NE(scene.find("ServiceOverlay/VideoCard"), nullptr);
    EXPECT_EQ(scene.text("ServiceOverlay/VideoCard/Countdown"), "REWARD IN 2");
    scene.tap("ServiceOverlay/VideoCard/Close");
    ASSERT_TRUE(result);
    // Closing before the countdown is over counts as skipped, so no reward is due.
    EXPECT_EQ(*result, AdResult::Skipped);
}

TEST_F(OverlayScreenTest, TheOverlayFollowsTheCamera) {
    showCard();
    GameObject* cam = scene.find("cam");
    // The move is far enough that a root left at its old place could not match; x and y must equal
    // the camera's, while z is only compared with the canvas.
    cam->setPosition({37, -4, -10});
    scene.step();
    const Vec3 root = scene.find(ServiceOverlay::kRootName)->position();
    EXPECT_FLOAT_EQ(root.x, 37);
    EXPECT_FLOAT_EQ(root.y, -4);
    EXPECT_LT(root.z, scene.find("Canvas")->position().z) << "nearer than the game's interface";
    // The card still takes presses where it is drawn.
    scene.tap("ServiceOverlay/VideoCard/Close");
    ASSERT_TRUE(result);
}

TEST_F(OverlayScreenTest, EscapeClosesTheNewestScreenFirst) {
    // The board opens first and the card second, so the first escape ends the card and the second
    // the board. Neither may reach the game as a request to quit.
    scene.services->gameServices().showLeaderboardUI("board.distance");
    scene.step();
    showCard();
    scene.escape();
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, AdResult::Skipped);
    EXPECT_NE(scene.find("ServiceOverlay/Leaderboard"), nullptr);
    scene.escape();
    EXPECT_EQ(scene.find("ServiceOverlay/Leaderboard"), nullptr);
    EXPECT_FALSE(scene.quitAsked);
    EXPECT_FALSE(scene.screens->anyOpen());
}

TEST(ServiceScreensInstallTest, HeadlessServicesKeepTheirBehaviourWithoutScreens) {
    // Without the drawn screens the board request is only logged and nothing is built.
    EngineFixture fx;
    fx.loadSceneText(R"({"objects": [{"name": "cam", "components": [{"type": "Camera"}]}]})");
    const std::string dir = makeTempDir();
    auto services = Services::createLocal(fx.config, dir, fx.log, true);
    services->gameServices().showLeaderboardUI("board.distance");
    // A full unlock would raise a notice if screens were installed; here it must not create the
    // overlay root either.
    services->gameServices().reportProgress("ach.distance.50", 100, nullptr);
    fx.step();
    EXPECT_TRUE(fx.captured.contains("show leaderboard board.distance"));
    EXPECT_EQ(fx.engine->scene().find(ServiceOverlay::kRootName), nullptr);
}

}  // namespace
}  // namespace tolvaro::test
