/*
 * Plays runs against locally simulated videos to check when the revive and coin buttons are
 * offered and what each video pays. adsConfig decides how the videos end, and the fixture moves
 * the scene on frame by frame. A revive follows a fixed order: start a run, lose it, tap the
 * button, then step until General::GameOver clears. A video needs some frames to get ready, so the
 * tests step before they expect a button, and outcomes are read from General, the log, the labels
 * and the saved preferences.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/player_script.hpp"
#include "gameplay/quest.hpp"
#include "gameplay/saved_preferences.hpp"
#include "menus/rewarded_ads.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/service_screens.hpp"
#include "state/general.hpp"
#include "terrain/prefab_manager.hpp"
#include "terrain/terrain_displayer.hpp"

namespace tolvaro::test {
namespace {

// Videos are ready a tenth of a second after start-up and after each show, and last as long.
std::string adsConfig(const std::string& result) {
    // The results used here are "watch", "skip" and "fail". At 60 frames a second 0.1 seconds are
    // six frames, so the waits of 20 to 40 frames leave room to spare.
    return R"({"ads": {"readyAfterSeconds": 0.1, "videoSeconds": 0.1, "result": ")" + result +
           R"("}})";
}

// A button is judged by its scale, not by its active flag: at 0.01 or less it counts as hidden,
// and one that is still growing already counts as shown.
bool shown(GameObject& button) {
    return button.localScale().x > 0.01f;
}

// Ends the run by setting the lives and calling DoGameOver directly, so no hazard has to be hit
// first.
void loseTheRun(PlaySceneFixture& fx) {
    General::Lives = 0;
    fx.player().DoGameOver();
    fx.step(60);  // the shake, then the panel with the revive button slides in
}

TEST(RewardedAdsTest, AWatchedVideoRevivesWhereTheCharacterFellOncePerRun) {
    PlaySceneFixture fx(adsConfig("watch"));
    fx.startRun();
    // Fires the milestone's trigger by hand, so the figure need not swing that far. Its effects, a
    // distance of 50, a new sky and a collider switched off, are what must survive the revive
    // below.
    fx.object("LinearQuest50").getComponent<Quest>()->onTriggerEnter2D(fx.object("Body"));
    fx.step(90);
    GameObject& button = fx.object("ExtraLive");
    EXPECT_FALSE(shown(button)) << "a video is ready, but the run has not ended";
    loseTheRun(fx);
    ASSERT_TRUE(shown(button));
    const float fellAt = fx.object("Head").position().x;
    // The revive is checked to within 1 of this spot. Had the figure fallen nearer to 0, a plain
    // restart at the origin could pass for a revive in place.
    ASSERT_GT(fellAt, 1);

    fx.click("ExtraLive");
    ASSERT_TRUE(fx.stepUntil([] { return !General::GameOver; }, 30));
    // The revive refills the lives, spends the run's ExtraLive and leaves HoldToStart set, so the
    // figure waits for the press further down before the run goes on.
    EXPECT_EQ(General::Lives, 3);
    EXPECT_FALSE(General::ExtraLive);
    EXPECT_TRUE(General::HoldToStart);
    EXPECT_EQ(fx.object("GameOver").localPosition().y, 500);
    const Vec3 head = fx.object("Head").position();
    EXPECT_NEAR(head.x, fellAt, 1.0f);
    EXPECT_EQ(head.y, 2);
    // The run goes on: the sky and the milestone passed stay.
    EXPECT_EQ(fx.tint("Background"), "#BCDDFFFF");
    EXPECT_EQ(General::CurrentDistance, 50);
    EXPECT_FALSE(fx.object("LinearQuest50").getComponent<BoxCollider2D>()->enabled());
    fx.step(40);
    EXPECT_FALSE(shown(button));  // another video is ready, but this run has had its revive

    fx.press();
    fx.step();
    EXPECT_FALSE(General::GameOver);
    fx.step(30);
    loseTheRun(fx);
    EXPECT_FALSE(shown(button));

    // Playing again offers the revive anew, once that run has ended.
    fx.click("textStart");
    fx.step(40);
    EXPECT_TRUE(General::ExtraLive);
    fx.press();
    fx.step(30);
    loseTheRun(fx);
    EXPECT_TRUE(shown(button));
}

TEST(RewardedAdsTest, TheVideoCardNamesWhatTheButtonPays) {
    struct Case {
        const char* button;
        const char* text;
        const char* icon;
    };
    const Case cases[] = {{"ExtraLive", "REVIVE", "sprites/heart"},
                          {"videoCoins", "+25", "sprites/coin_icon"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PlaySceneFixture fx(adsConfig("watch"));
        ServiceScreens screens = ServiceScreens::install(fx.app().services(), fx.ctx());
        fx.startRun();
        loseTheRun(fx);
        fx.click(c.button);
        // One frame brings up the card, and the video lasts only about six, so the card is read
        // straight away.
        fx.step();
        const std::string card = "ServiceOverlay/VideoCard/";
        EXPECT_EQ(fx.text(card + "RewardText"), c.text);
        EXPECT_EQ(fx.object(card + "RewardIcon").getComponent<SpriteRenderer>()->texture->path,
                  c.icon);
    }
}

TEST(RewardedAdsTest, NoReviveIsOfferedBeforeARunHasEnded) {
    PlaySceneFixture fx(adsConfig("watch"));
    GameObject& button = fx.object("ExtraLive");
    fx.step(60);  // the start panel, a video ready
    EXPECT_EQ(fx.object("GameOver").localPosition().y, 0) << "the start panel shows";
    EXPECT_FALSE(shown(button));
    fx.click("ExtraLive");
    fx.step(30);
    EXPECT_EQ(fx.log().count("ads: video"), 0) << "a tap where it would be plays no video";
    // The stray tap must not use up the revive of the run to come.
    EXPECT_TRUE(General::ExtraLive);
    // The coin video is offered all the same.
    EXPECT_TRUE(shown(fx.object("videoCoins")));
}

// Revived where it fell, the figure would swing straight back into what hit it: the hazards
// around that spot are taken away, the coins and what lies further on stay.
TEST(RewardedAdsTest, ARevivedPlayerIsNotPutBackIntoWhatHitIt) {
    PlaySceneFixture fx(adsConfig("watch"));
    fx.startRun();
    fx.step(90);
    loseTheRun(fx);
    const float fellAt = fx.object("Head").position().x;
    Karnwell::PrefabPool& pool =
        fx.object("Karnwell").getComponent<Karnwell::TerrainDisplayer>()->PrefabManager->Pool;
    // Adds a copy of a template to the terrain's own pool. `dx` counts from where the head fell,
    // while `y` is a height in the scene.
    auto place = [&](const char* what, float dx, float y) -> GameObject& {
        return *pool.Add(fx.object(std::string("Templates/") + what), {fellAt + dx, y, 0}, 0, what,
                         false);
    };
    // The hazards at -3, 0 and 9 from the fall have to go, and the saw at 30 has to stay. The coin
    // at 2 lies among the cleared ones and stays, so the kind of object counts as well as the
    // distance.
    GameObject& under = place("saw", 0, -1);
    GameObject& behind = place("block", -3, -2.5f);
    GameObject& ahead = place("spikes", 9, 0.5f);
    GameObject& further = place("saw", 30, 0.5f);
    GameObject& coin = place("coin", 2, 0);

    fx.click("ExtraLive");
    ASSERT_TRUE(fx.stepUntil([] { return !General::GameOver; }, 30));
    EXPECT_FALSE(under.activeSelf());
    EXPECT_FALSE(behind.activeSelf());
    EXPECT_FALSE(ahead.activeSelf());
    EXPECT_TRUE(further.activeSelf());
    EXPECT_TRUE(coin.activeSelf());

    // The first two seconds of the swing from there cost nothing.
    fx.press();
    fx.step(120);
    EXPECT_EQ(General::Lives, 3);
}

TEST(RewardedAdsTest, ASkippedOrFailedVideoPaysNothing) {
    struct Case {
        const char* result;
        const char* line;
        LogLevel level;
    };
    for (const Case& c :
         std::vector<Case>{{"skip", "The ad was skipped before reaching the end.", LogLevel::Info},
                           {"fail", "The ad failed to be shown.", LogLevel::Warning}}) {
        SCOPED_TRACE(c.result);
        PlaySceneFixture fx(adsConfig(c.result));
        fx.startRun();
        fx.step(30);
        loseTheRun(fx);
        const int coins = General::TotalCoinsCollected;
        for (const char* name : {"ExtraLive", "videoCoins"}) {
            auto* ads = fx.object(name).getComponent<RewardedAds>();
            ASSERT_TRUE(ads->isReady) << name;
            // Both buttons wait for the same line, so the one logged for the first must not
            // satisfy the wait for the second.
            fx.log().clear();
            ads->ShowRewardedAd();
            ASSERT_TRUE(fx.stepUntil([&] { return fx.logged(c.line); }, 30)) << name;
            // Starts false, so a line that was logged at another level fails the check below.
            bool atLevel = false;
            for (const auto& [level, line] : fx.log().lines())
                if (line == c.line) atLevel = level == c.level;
            EXPECT_TRUE(atLevel) << name;
            // Finished with a Result of 0 means the video ended without pay; a watched one ends
            // with 1. ExtraLive stays true, so the revive can still be earned in this run.
            EXPECT_TRUE(ads->Finished);
            EXPECT_EQ(ads->Result, 0);
            EXPECT_EQ(General::Lives, 0);
            EXPECT_TRUE(General::GameOver);
            EXPECT_TRUE(General::ExtraLive);
            EXPECT_EQ(General::TotalCoinsCollected, coins);
            // Gives the next video time to get ready, since the next pass asserts isReady at once.
            fx.step(20);
        }
    }
}

TEST(RewardedAdsTest, ACoinVideoFillsABalanceToTheTopAndNoFurther) {
    PlaySceneFixture fx(adsConfig("watch"));
    fx.step(40);
    auto* ads = fx.object("videoCoins").getComponent<RewardedAds>();
    // Only 10 fit below the largest int, so adding the full 25 would overflow; the balance has to
    // stop at the maximum.
    General::TotalCoinsCollected = std::numeric_limits<int>::max() - 10;
    fx.click("videoCoins");
    ASSERT_TRUE(fx.stepUntil([&] { return ads->Result == 1; }, 30));
    EXPECT_EQ(General::TotalCoinsCollected, std::numeric_limits<int>::max());
    EXPECT_EQ(SavedPreferences(fx.dataDir()).get("TotalCoinsCollected"),
              std::numeric_limits<int>::max());
}

TEST(RewardedAdsTest, AWatchedCoinVideoPaysTwentyFiveAndCountsTwenty) {
    PlaySceneFixture fx(adsConfig("watch"));
    fx.step(40);
    GameObject& button = fx.object("videoCoins");
    auto* ads = button.getComponent<RewardedAds>();
    ASSERT_TRUE(shown(button));
    General::TotalCoinsCollected = 30;
    // The balance above was set behind the label's back, so the label is brought in line by hand.
    fx.setText("textGameCoins", "30");
    fx.click("videoCoins");
    ASSERT_TRUE(fx.stepUntil([&] { return ads->Result == 1; }, 30));
    EXPECT_TRUE(ads->Finished);
    EXPECT_EQ(General::TotalCoinsCollected, 55);
    EXPECT_EQ(SavedPreferences(fx.dataDir()).get("TotalCoinsCollected"), 55);
    EXPECT_EQ(fx.gameServices().eventCount("event.coins.collected"), 20u);
    EXPECT_EQ(fx.text("textCoinsRewards"), "+25");
    // The balance is already 55 in memory and in the saved preferences, but the label keeps the
    // old 30 until the flying "+25" is done, somewhere between 60 and 140 frames after the
    // payment.
    EXPECT_EQ(fx.text("textGameCoins"), "30");
    fx.step(60);  // another video is ready: the button comes back while the label still flies
    EXPECT_TRUE(shown(button));
    EXPECT_EQ(fx.text("textGameCoins"), "30");
    fx.step(80);
    EXPECT_EQ(fx.text("textGameCoins"), "55");
}

}  // namespace
}  // namespace tolvaro::test
