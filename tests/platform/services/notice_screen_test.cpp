/*
 * Reports achievement progress to the local services and checks the notice that slides in for an
 * unlock: its text, how long it stays, how several queue up and that it lets presses through. Time
 * moves only through the scene's steps, so the tests can stop just before and just after the
 * notice is due to leave.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/services/drawn_notice.hpp"
#include "platform/services/game_services.hpp"
#include "service_screen_scene.hpp"

namespace tolvaro::test {
namespace {

constexpr const char* kNotice = "ServiceOverlay/AchievementNotice";
constexpr const char* kName = "ServiceOverlay/AchievementNotice/Slide/Name";

class NoticeScreenTest : public ::testing::Test {
  protected:
    // Progress of 100 is an unlock and anything lower is not. The step lets the notice be drawn
    // before the caller looks for it.
    void unlock(const std::string& id, double progress = 100) {
        scene.services->gameServices().reportProgress(id, progress, nullptr);
        scene.step();
    }

    ServiceScreenScene scene{
        R"({"gameServices": {"achievementNames": {"ach.distance.600": "Sky Walker"}}})"};
};

TEST_F(NoticeScreenTest, AnUnlockShowsTheNameAndGoesAwayOnItsOwn) {
    unlock("ach.distance.600");
    ASSERT_NE(scene.find(kNotice), nullptr);
    EXPECT_EQ(scene.text("ServiceOverlay/AchievementNotice/Slide/Heading"), "ACHIEVEMENT UNLOCKED");
    EXPECT_EQ(scene.text(kName), "Sky Walker");
    // The two waits add up to 0.1 seconds more than the notice's lifetime, so it is seen on both
    // sides of its end.
    scene.stepSeconds(DrawnNotice::kSeconds - 0.2);
    EXPECT_NE(scene.find(kNotice), nullptr);
    scene.stepSeconds(0.3);
    EXPECT_EQ(scene.find(kNotice), nullptr);
}

TEST_F(NoticeScreenTest, OnlyTheFirstUnlockOfAnAchievementShows) {
    unlock("ach.distance.50", 40);
    EXPECT_EQ(scene.find(kNotice), nullptr) << "progress is no unlock";
    unlock("ach.distance.50");
    EXPECT_EQ(scene.text(kName), "DISTANCE 50") << "a name made from the id";
    scene.stepSeconds(DrawnNotice::kSeconds + 0.1);
    unlock("ach.distance.50");
    EXPECT_EQ(scene.find(kNotice), nullptr);
}

TEST_F(NoticeScreenTest, UnlocksTogetherShowOneAfterAnother) {
    unlock("ach.distance.50");
    unlock("ach.distance.100");
    EXPECT_EQ(scene.text(kName), "DISTANCE 50");
    // The second unlock waits for the first notice to finish and then gets a full turn of its own.
    scene.stepSeconds(DrawnNotice::kSeconds);
    EXPECT_EQ(scene.text(kName), "DISTANCE 100");
    scene.stepSeconds(DrawnNotice::kSeconds);
    EXPECT_EQ(scene.find(kNotice), nullptr);
}

TEST_F(NoticeScreenTest, TheNoticeTakesNoPresses) {
    unlock("ach.distance.50");
    scene.stepSeconds(0.5);  // fully down
    scene.tap(kName);
    scene.pressAt(0.5f, 0.93f);
    scene.release();
    // One press lands on the notice's name and one on a fixed point of the view; both must reach
    // the play field.
    EXPECT_EQ(ServiceScreenScene::presses("field"), 2);
}

}  // namespace
}  // namespace tolvaro::test
