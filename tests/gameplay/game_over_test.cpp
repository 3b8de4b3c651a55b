/*
 * Ends runs by calling DoGameOver on the player and checks what is left behind: the statics in
 * General, the labels in the scene, the saved preferences, the log and the services. Most tests
 * start a run, set the balance, coins, best or score label by hand, and then end it, so the
 * expected numbers do not depend on how a swing goes. Coins, labels and saved values are checked
 * straight after the call, while the score report, the promotion and the web ping are given frames
 * to finish. The last test starts the OfferWall coroutine on the scheduler itself, without a game
 * over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/play_scene_fixture.hpp"
#include "gameplay/player_script.hpp"
#include "gameplay/saved_preferences.hpp"
#include "platform/core/game_object.hpp"
#include "platform/io/curl_web_client.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/services/local_game_services.hpp"
#include "platform/services/scripted_services.hpp"
#include "state/general.hpp"
#include "support/local_http_server.hpp"

namespace tolvaro::test {
namespace {

// Reads through a new SavedPreferences on the data folder, so a check sees what was saved and not
// the running app's own copy. An empty optional is unequal to every int, so a key that was never
// written fails a comparison with 0 as well.
std::optional<int> saved(const std::string& dataDir, const std::string& key) {
    return SavedPreferences(dataDir).get(key);
}

TEST(GameOverTest, TheRunsCoinsAreBankedAndSavedAtOnce) {
    for (const bool events : {true, false}) {
        SCOPED_TRACE(events ? "with an events client" : "without an events client");
        // The raw strings are joined around the flag and give {"gameServices": {"eventsClient":
        // true}} or the same with false.
        PlaySceneFixture fx(std::string(R"({"gameServices": {"eventsClient": )") +
                            (events ? "true" : "false") + "}}");
        fx.startRun();
        General::TotalCoinsCollected = 10;
        General::CurrentCoinsCollected = 3;
        fx.player().DoGameOver();
        EXPECT_EQ(General::TotalCoinsCollected, 13);
        EXPECT_EQ(General::CurrentCoinsCollected, 0);
        EXPECT_EQ(fx.text("textGameCoins"), "13");
        EXPECT_EQ(saved(fx.dataDir(), "TotalCoinsCollected"), 13);
        // The event counts the 3 coins of this run, not the new balance of 13. Banking itself must
        // not depend on the events client, which is why the checks above are the same for both
        // cases.
        EXPECT_EQ(fx.gameServices().eventCount("event.coins.collected"), events ? 3u : 0u);
        // The leg and the arm leave the picture.
        for (const char* limb : {"Leg1", "Arm2"}) {
            const Vec3 at = fx.object(limb).position();
            EXPECT_NEAR(at.x, -100, 1e-3f) << limb;
            EXPECT_NEAR(at.y, -100, 1e-3f) << limb;
        }
    }
}

// Without the hit effect's template the game over stops where it would copy it: the coins
// are banked and saved, but no shake, score or best follows.
TEST(GameOverTest, WithoutTheHitEffectTheGameOverStopsAfterBankingTheCoins) {
    PlaySceneFixture fx;
    fx.startRun();
    // Removed only once the run has started, and immediately, so that the lookup during DoGameOver
    // already finds nothing.
    fx.engine().scene().destroyImmediate(fx.object("ParticleHit"));
    General::CurrentCoinsCollected = 3;
    // A score of 80 would beat the best of 0, so LastScore and HighScore still being 0 below shows
    // that the handler stopped before it read the label.
    fx.setText("textScore", "80");
    fx.player().DoGameOver();
    EXPECT_TRUE(General::GameOver);
    EXPECT_EQ(General::TotalCoinsCollected, 3);
    EXPECT_EQ(saved(fx.dataDir(), "TotalCoinsCollected"), 3);
    EXPECT_FALSE(General::Shaking);
    EXPECT_EQ(General::LastScore, 0);
    EXPECT_EQ(General::HighScore, 0);
    EXPECT_TRUE(fx.log().contains("missing scene object 'ParticleHit'"));
}

TEST(GameOverTest, OnlyAStrictlyGreaterScoreIsANewBest) {
    struct Case {
        int best;
        const char* score;  // what "textScore" shows at the end
        bool newBest;
    };
    // The second case is the boundary: 50 against 50 is no new best. The fourth has a score below
    // zero with no best yet, and the last goes beyond the range of a 16-bit integer.
    for (const Case& c : std::vector<Case>{{50, "80", true},
                                           {50, "50", false},
                                           {50, "20", false},
                                           {0, "-5", false},
                                           {30000, "40000", true}}) {
        SCOPED_TRACE(std::string("score ") + c.score + " against " + std::to_string(c.best));
        PlaySceneFixture fx;
        fx.startRun();
        General::HighScore = c.best;
        // The best goes into the preferences as well as into General, because the saved value is
        // checked in every case: after 20 against 50 the folder must still hold 50.
        fx.app().prefs().setInt("HighScore", c.best);
        fx.app().prefs().save();
        fx.setText("textScore", c.score);
        fx.player().DoGameOver();
        const int score = std::stoi(c.score);
        EXPECT_EQ(General::LastScore, score);  // also beyond 32767 m
        EXPECT_EQ(fx.text("textGameOverScore"), c.score);
        EXPECT_EQ(fx.text("textGameOverHighScore"), c.newBest ? "*NEW HIGH SCORE*" : "");
        EXPECT_EQ(General::HighScore, c.newBest ? score : c.best);
        EXPECT_EQ(fx.text("textHighScoreValue"), std::to_string(General::HighScore));
        EXPECT_EQ(saved(fx.dataDir(), "HighScore"), General::HighScore);
        fx.step(2);
        // The local board keeps the run, and never shows less than the saved best.
        const int boardBest = General::HighScore > 0 ? std::max(score, General::HighScore) : score;
        // For 20 against a best of 50 the board is expected to show 50. With a best of 0 there is
        // nothing to hold it up, so a run of -5 stays -5.
        EXPECT_EQ(fx.gameServices().bestScore("board.distance"), boardBest);
    }
}

// The sum must be limited before it is formed, since signed overflow is undefined in C++. A
// balance of kTop - 2 with 5 coins would pass the top by 3 and stops at kTop, while kTop - 5 with
// 5 coins lands on it exactly, without any cut.
TEST(GameOverTest, BalancesStopAtTheTopOfTheirRangeInsteadOfOverflowing) {
    constexpr int kTop = std::numeric_limits<int>::max();
    struct Case {
        int balance;
        int runCoins;
        int banked;
    };
    for (const Case& c :
         std::vector<Case>{{kTop, 1, kTop}, {kTop - 2, 5, kTop}, {kTop - 5, 5, kTop}}) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.runCoins));
        PlaySceneFixture fx;
        fx.startRun();
        General::TotalCoinsCollected = c.balance;
        General::CurrentCoinsCollected = c.runCoins;
        fx.player().DoGameOver();
        EXPECT_EQ(General::TotalCoinsCollected, c.banked);
        EXPECT_EQ(fx.text("textGameCoins"), std::to_string(c.banked));
        EXPECT_EQ(saved(fx.dataDir(), "TotalCoinsCollected"), c.banked);
    }
}

// Being signed out with a sign-in that fails has to end in the same line as a rejected report, so
// the outcome is logged even when no score could be sent.
TEST(GameOverTest, TheScoreReportLogsItsOutcomeAndThePromotionIsAsked) {
    struct Case {
        const char* services;
        const char* line;
    };
    for (const Case& c : std::vector<Case>{
             {R"({"reportSucceeds": true})", "Update Score Success"},
             {R"({"reportSucceeds": false})", "Update Score Fail"},
             {R"({"signedIn": false, "signInSucceeds": false})", "Update Score Fail"}}) {
        SCOPED_TRACE(c.services);
        PlaySceneFixture fx(std::string(R"({"crossPromotion": {"showPopup": true},)") +
                            R"("gameServices": )" + c.services + "}");
        fx.startRun();
        fx.player().DoGameOver();
        fx.step(2);
        EXPECT_TRUE(fx.logged(c.line));
        // Both outcomes begin with these words, so a count of 1 means that one outcome was logged,
        // and not a failure followed by a success.
        EXPECT_EQ(fx.log().count("Update Score"), 1);
        EXPECT_TRUE(fx.logged("Popup closed"));
    }
}

TEST(GameOverTest, AHaulBeyondTheEventCountGoesInSeveralIncrements) {
    PlaySceneFixture fx;
    fx.startRun();
    ScriptedServices scripted = Services::createScripted(fx.app().log());
    Services* own = fx.ctx().servicesPtr;
    // The context holds a plain pointer, so the scripted services stand in only for this one call.
    // They are declared after the fixture and destroyed before it, so the old pointer has to be
    // put back or the fixture would be left pointing at freed services.
    fx.ctx().servicesPtr = scripted.services.get();
    General::CurrentCoinsCollected = 140000;
    fx.player().DoGameOver();
    fx.ctx().servicesPtr = own;
    std::vector<std::string> increments;
    // Keeps only the calls that start with "increment ", in the order they were made, since a game
    // over makes other service calls too. The 140000 coins split into 65535 + 65535 + 8930.
    for (const std::string& call : scripted.gameServices->calls())
        if (call.rfind("increment ", 0) == 0) increments.push_back(call);
    EXPECT_EQ(increments, (std::vector<std::string>{"increment event.coins.collected 65535",
                                                    "increment event.coins.collected 65535",
                                                    "increment event.coins.collected 8930"}));
    EXPECT_EQ(General::CurrentCoinsCollected, 0);
}

std::string offerWallConfig(const LocalHttpServer& server) {
    return R"({"offerWall": {"server": ")" + server.url("/") + R"("}})";
}

// Takes the id already percent-encoded, because the result is compared with the request line as
// the server received it.
std::string pingTarget(const std::string& encodedId) {
    return "/offerwall.aspx?action=played&googleid=" + encodedId + "&app=studio.tolvaro.quindalar";
}

// The ping goes out at a game over once a minute has passed, and again at later ones until the
// server has answered it once.
TEST(GameOverTest, TheOfferWallIsPingedAfterAMinuteUntilItSucceeds) {
    LocalHttpServer server;
    PlaySceneFixture fx(offerWallConfig(server));
    fx.startRun();
    // The cast is needed for activeCount. Being a cast to a reference, it throws if the context
    // holds another kind of web client.
    auto& web = dynamic_cast<CurlWebClient&>(fx.ctx().web());
    std::string id;
    // The id arrives through a callback that writes to the local string, so a frame is stepped
    // before it is used to build the expected target.
    fx.app().services().device().requestAdvertisingId([&](const std::string& v) { id = v; });
    fx.step();
    ASSERT_FALSE(id.empty());
    server.answer(pingTarget(id), 500, "busy");

    // True only if no transfer is under way and the server has seen no new request. The first part
    // matters because a ping still on its way would not be in the server's list yet.
    auto gameOverSendsNothing = [&] {
        const std::size_t before = server.requests().size();
        fx.player().DoGameOver();
        fx.step(2);
        return web.activeCount() == 0 && server.requests().size() == before;
    };
    EXPECT_TRUE(gameOverSendsNothing());  // the first minute is not over

    // Sets the frame count to 3600, which is a minute at 60 frames a second, instead of stepping
    // through it.
    fx.engine().clock().frameCount = 60 * 60;  // a minute of play has gone by
    fx.step();
    fx.player().DoGameOver();
    ASSERT_TRUE(fx.stepUntil([&] { return fx.log().contains("offer wall: HTTP 500"); }));
    // The failed ping leaves the flag at 0, and that is what lets the next game over try again.
    EXPECT_EQ(fx.app().prefs().getInt("OfferWall"), 0);

    server.answer(pingTarget(id), 200, "thanks");
    fx.player().DoGameOver();
    ASSERT_TRUE(fx.stepUntil([&] { return fx.app().prefs().getInt("OfferWall") == 1; }));
    EXPECT_EQ(saved(fx.dataDir(), "OfferWall"), 1);
    EXPECT_TRUE(gameOverSendsNothing());

    const auto requests = server.requests();
    // One request for the 500 and one for the 200; the game overs before the minute and after the
    // success added none.
    ASSERT_EQ(requests.size(), 2u);
    for (const auto& r : requests) EXPECT_EQ(r.line, "GET " + pingTarget(id) + " HTTP/1.1");
}

TEST(GameOverTest, TheAdvertisingIdIsEncodedInThePing) {
    LocalHttpServer server;
    PlaySceneFixture fx(offerWallConfig(server));
    fx.step();
    // Space, &, = and / become %20, %26, %3D and %2F, and the two UTF-8 bytes C3 A9 are encoded
    // one by one. Left as they are, & and = would break the id up into further query parameters.
    server.answer(pingTarget("a%20b%26c%3Dd%2F%C3%A9"), 200, "thanks");
    fx.ctx().scheduler().start(fx.object("Player"), fx.player().OfferWall("a b&c=d/\xC3\xA9"));
    ASSERT_TRUE(fx.stepUntil([&] { return fx.app().prefs().getInt("OfferWall") == 1; }));
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace tolvaro::test
