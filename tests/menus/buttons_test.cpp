/*
 * Runs menu buttons against whole scenes built by PlaySceneFixture and checks what a player would
 * notice afterwards. endARun leaves a finished, deliberately untidy run behind, so the play-again
 * test can tell state that was reset from state that was never touched. Whether a scene was
 * reloaded is judged by a marker object named "witness": it is created in the running scene and is
 * gone once the scene is loaded afresh. The link test judges by the log instead, where an opened
 * address leaves a line. Clicks and presses are followed by steps so that the engine can act on
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/player_script.hpp"
#include "gameplay/quest.hpp"
#include "menus/rewarded_ads.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "platform/render/particle_system.hpp"
#include "state/general.hpp"

namespace tolvaro::test {
namespace {

// The number in each name is the distance in metres, which the last loop of the play-again test
// compares with General::CurrentDistance.
constexpr const char* kMarkers[] = {"LinearQuest50", "LinearQuest100", "LinearQuest200",
                                    "LinearQuest400", "LinearQuest600"};

// A run that reached `score` metres with two lives lost, a milestone passed and coins taken,
// ended and with the game-over panel in view.
void endARun(PlaySceneFixture& fx, const std::string& score) {
    fx.startRun();
    // The trigger is called directly with the ragdoll's body, so the milestone counts as passed
    // without swinging the figure there.
    fx.object("LinearQuest50").getComponent<Quest>()->onTriggerEnter2D(fx.object("Body"));
    General::CurrentCoinsCollected = 4;
    fx.collideWith("saw");
    fx.collideWith("saw");
    // The score is written as label text, the form in which play again is given the length of the
    // last run.
    fx.setText("textScore", score);
    fx.player().DoGameOver();
    fx.step(60);
    // A failed ASSERT in a helper leaves only the helper, so the calling test would still go on to
    // its own checks.
    ASSERT_NEAR(fx.object("GameOver").localPosition().y, 0, 1e-3f);
}

TEST(ButtonsTest, PlayAgainRestartsAShortRunInPlaceAndReloadsAfterALongOne) {
    // The two scores sit on either side of the limit: 99 metres restarts in place, 100 already
    // reloads the scene.
    for (const char* score : {"99", "100"}) {
        SCOPED_TRACE(std::string("last score ") + score);
        const bool inPlace = std::string(score) == "99";
        PlaySceneFixture fx;
        endARun(fx, score);
        GameObject& witness = fx.engine().scene().createObject("witness");
        // The run ended with the figure on its side.
        fx.object("Head").setRotation(Quat::eulerZ(75));
        fx.click("textStart");
        fx.step(40);
        // After a reload find returns null, which differs from the address of witness; in place it
        // returns the very same object.
        EXPECT_EQ(fx.find("witness") == &witness, inPlace);
        EXPECT_EQ(General::Lives, 3);
        EXPECT_TRUE(General::HoldToStart);
        EXPECT_TRUE(General::ExtraLive);
        EXPECT_EQ(General::CurrentCoinsCollected, 0);
        EXPECT_EQ(General::GameOver, inPlace);  // in place, the next press clears it
        for (const char* heart : {"hearts_1", "hearts_2", "hearts_3"})
            EXPECT_EQ(fx.tint(heart), "#FFFFFFFF") << heart;
        EXPECT_EQ(fx.tint("Background"), "#FFFFFFFF");
        EXPECT_EQ(fx.object("ParticleInjure").getComponent<ParticleSystem>()->rateOverTime, 0);
        EXPECT_EQ(fx.object("hand").localScale().x, 30);
        EXPECT_EQ(fx.object("Head").position().x, 0);
        // The whole figure hangs upright for the next swing, the head too.
        for (const char* piece : {"Head", "Body", "Player"})
            EXPECT_NEAR(fx.object(piece).rotation().zAngleDegrees(), 0, 1) << piece;
        EXPECT_FALSE(fx.object("Player").getComponent<RigidBody2D>()->simulated());
        EXPECT_NEAR(fx.object("GameOver").localPosition().y, 500, 1e-3f);
        for (const char* marker : kMarkers)
            EXPECT_TRUE(fx.object(marker).getComponent<BoxCollider2D>()->enabled()) << marker;

        // The next game: every milestone fires again as the ragdoll swings through it.
        fx.press();
        // The press is only taken up by the engine in this step, which starts the next run.
        fx.step();
        EXPECT_FALSE(General::GameOver);
        for (const char* marker : kMarkers) {
            GameObject& m = fx.object(marker);
            // The marker is brought to the body instead of the body to the marker. Afterwards it
            // goes to x -1000, so it cannot touch the figure while the next one is tried.
            m.setPosition({fx.object("Body").position().x, 0, 0});
            fx.step();
            EXPECT_EQ("LinearQuest" + std::to_string(General::CurrentDistance), marker);
            m.setPosition({-1000, 0, 0});
        }
    }
}

TEST(ButtonsTest, StoreLinksLeadToTheAmazonPageOnAmazonDevices) {
    struct Case {
        const char* model;
        const char* button;
        const char* url;
    };
    // The word is matched in capitals at the start of a model and in small letters at its end. The
    // share links carry the store address percent-encoded, with %3A for a colon and %2F for a
    // slash.
    for (const Case& c : std::vector<Case>{
             {"Pixel 7", "review", "https://store.tolvaro.example/apps/quindalar"},
             {"AMAZON KFTT", "review", "https://appstore.tolvaro.example/apps/quindalar"},
             {"Kindle by amazon", "review", "https://appstore.tolvaro.example/apps/quindalar"},
             {"Pixel 7", "facebook-share",
              "https://social.tolvaro.example/sharer/sharer.php?u="
              "https%3A%2F%2Fstore.tolvaro.example%2Fapps%2Fquindalar"},
             {"AMAZON KFTT", "facebook-share",
              "https://social.tolvaro.example/sharer/sharer.php?u="
              "https%3A%2F%2Fappstore.tolvaro.example%2Fapps%2Fquindalar"}}) {
        SCOPED_TRACE(std::string(c.model) + " " + c.button);
        PlaySceneFixture fx(
            withEveryService(std::string(R"({"device": {"model": ")") + c.model + R"("}})"));
        fx.step();
        fx.click(c.button);
        fx.step();
        EXPECT_TRUE(fx.logged(std::string("open url: ") + c.url));
        // One click must open one page, so a second log line with another address fails here.
        EXPECT_EQ(fx.log().count("open url: "), 1);
    }
}

TEST(ButtonsTest, TheOtherButtonsShowTheBoardAndLeaveTheScene) {
    PlaySceneFixture fx;
    fx.step();
    fx.click("leaderboard");
    fx.step();
    EXPECT_TRUE(fx.logged("game services: show leaderboard board.distance"));
    fx.engine().scene().createObject("witness");
    fx.click("restart");
    fx.step();
    // The play scene is also named Main before the click, so the name alone could not show that
    // restart loaded it again.
    EXPECT_EQ(fx.find("witness"), nullptr);
    EXPECT_EQ(fx.ctx().activeSceneName(), "Main");
}

}  // namespace
}  // namespace tolvaro::test
