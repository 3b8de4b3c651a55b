/*
 * Plays runs with the bot, then checks the code a finished run leaves behind: watched again in a
 * separate program process, offered through the share button, and tied to the course of a calendar
 * date. aSharedRun and sharedAtGameOver both poll the running scene until its tracker holds a
 * finished run, and only then read the code. The process tests judge by exit code, printed text
 * and the JSON dump, while the others look straight into a fixture's clipboard, session and
 * preferences.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "gameplay/run_tracker.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/services/memory_clipboard.hpp"
#include "platform/services/services.hpp"
#include "reliability/bot_session.hpp"
#include "state/calendar.hpp"
#include "state/daily_course.hpp"
#include "state/general.hpp"
#include "state/run_code.hpp"
#include "state/run_history.hpp"
#include "support/program_run.hpp"

namespace tolvaro::test {
namespace {

// The code of the first run the bot ends on course `seed`, and its distance.
std::pair<std::string, int> aSharedRun(std::uint64_t seed) {
    BotSession s("Main", "", seed);
    const RunTracker* tracker = nullptr;
    // The predicate looks the tracker up afresh at each poll, so the pointer used after the wait
    // is the one that passed the last check.
    const bool ended = s.playUntil(
        [&] {
            tracker = s.fx().engine().scene().findObjectOfType<RunTracker>();
            return tracker && tracker->lastRun();
        },
        20000);
    EXPECT_TRUE(ended);
    // Without a finished run the tracker may be null or hold no last run, so an empty code goes
    // back instead of a dereference.
    if (!ended) return {"", 0};
    return {tracker->lastCode(), tracker->lastRun()->distance};
}

nlohmann::json readJson(const std::string& path) {
    std::ifstream in(path);
    // With exceptions off, a missing or malformed file gives a discarded value instead of a parse
    // error thrown here.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(SharedRunTest, AnyoneWatchesASharedRunToItsDistanceAndKeepsNothingOfIt) {
    const auto [code, distance] = aSharedRun(7);
    ASSERT_FALSE(code.empty());
    // The dump goes to a directory of its own, because one inside the watcher's would break the
    // check below that nothing was written there.
    const std::string watcher = makeTempDir(), out = makeTempDir() + "/end.json";
    const ProgramRun r = runProgram("--watch-run " + code + " --dump '" + out + "'", watcher);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("watching a " + std::to_string(distance) + " m run"),
              std::string::npos);
    EXPECT_NE(
        r.output.find("the run ended at " + std::to_string(distance) + " m, as it was shared"),
        std::string::npos);
    const auto d = readJson(out);
    EXPECT_EQ(d["General"]["LastScore"], distance);
    EXPECT_TRUE(d["General"]["GameOver"].get<bool>());
    // Nothing of the watcher's own was written: no save, no services' files.
    EXPECT_TRUE(std::filesystem::is_empty(watcher)) << r.output;
}

TEST(SharedRunTest, TheReplayIsMarkedOnTheHud) {
    const auto [code, distance] = aSharedRun(7);
    const std::string out = makeTempDir() + "/mark.json";
    // The mark blinks: on for 40 frames, off for 40.
    ASSERT_EQ(
        runProgram("--watch-run " + code + " --frames 90 --watch runMark --dump '" + out + "'")
            .code,
        0);
    // Forty frames on and forty off make a cycle of 80, so frame 90 falls about ten frames into
    // the second lit stretch; a dump at frame 60 would catch the mark off.
    EXPECT_EQ(readJson(out)["watch"]["runMark"]["text"], "REPLAY");
}

TEST(SharedRunTest, ADamagedOrForeignCodeIsRefusedWithItsReasonAndNeverRun) {
    const auto [code, distance] = aSharedRun(7);
    std::string flipped = code;
    // Swapping in 'x', or 'y' where an 'x' already stands, guarantees that the letter really
    // changes while the length stays the same.
    flipped[code.size() / 2] = flipped[code.size() / 2] == 'x' ? 'y' : 'x';
    struct Case {
        std::string code;
        std::string says;
    };
    for (const Case& c : std::vector<Case>{
             {flipped, "this run code is damaged: a letter is wrong, missing or extra"},
             {code.substr(0, code.size() - 3), "this run code is damaged"},
             {"hello", "this run code is damaged"},
             {"'%%%'", "this is no run code: '%' is not one of its letters"},
         }) {
        SCOPED_TRACE(c.code);
        const ProgramRun r = runProgram("--watch-run " + c.code);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find("cannot watch this run: " + c.says), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("watching a"), std::string::npos);
    }
    // A link that carries the code is as good as the code.
    const ProgramRun link =
        runProgram("--frames 5 --watch-run 'https://play.example/?run=" + code + "'");
    EXPECT_EQ(link.code, 0) << link.output;
}

// What "share" on the game-over panel hands over, after the bot's first run on course 7.
std::string sharedAtGameOver(const std::string& config, std::string& code) {
    BotSession s("Main", config, 7);
    auto clipboard = std::make_unique<MemoryClipboard>();
    // Ownership moves to the share service on the next line, so this raw pointer is how the text
    // is read back; it is good only while the session lives.
    MemoryClipboard* shared = clipboard.get();
    s.fx().app().services().share().setClipboard(std::move(clipboard));
    const RunTracker* tracker = nullptr;
    EXPECT_TRUE(s.playUntil(
        [&] {
            tracker = s.fx().engine().scene().findObjectOfType<RunTracker>();
            return tracker && tracker->lastRun();
        },
        20000));
    if (!tracker || !tracker->lastRun()) return "";
    code = tracker->lastCode();
    s.fx().step(60);  // the panel is in
    s.fx().click("icon_share");
    s.fx().step();
    return shared->text();
}

TEST(SharedRunTest, ShareAtAGameOverCarriesTheRun) {
    std::string code;
    const std::string text = sharedAtGameOver("", code);
    ASSERT_FALSE(code.empty());
    const std::size_t at = text.find("Watch my ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find(" m run: tolvaro --watch-run " + code), std::string::npos) << text;
    // The 12 skips the letters of "--watch-run " with its trailing space, leaving the text from
    // the code onwards for extract.
    EXPECT_NO_THROW(RunCode::decode(RunCode::extract(text.substr(text.find("--watch-run ") + 12))));

    // With a watch page configured, the message carries a link with the code in its run parameter
    // in place of the command line. The call also overwrites code with that of the new run.
    const std::string linked =
        sharedAtGameOver(R"({"runs": {"watchPage": "https://play.example/"}})", code);
    EXPECT_NE(linked.find(" m run: https://play.example/?run=" + code), std::string::npos)
        << linked;
    EXPECT_EQ(RunCode::extract(linked.substr(linked.find("https://"))), code);
}

TEST(SharedRunTest, ShareBeforeAnyRunCarriesNone) {
    AppFixture fx("scene_intro");
    auto clipboard = std::make_unique<MemoryClipboard>();
    MemoryClipboard* shared = clipboard.get();
    fx.app().services().share().setClipboard(std::move(clipboard));
    fx.step(5);
    fx.click("icon_share");
    fx.step();
    EXPECT_NE(shared->text().find("Tolvaro"), std::string::npos);
    EXPECT_EQ(shared->text().find("Watch my"), std::string::npos);
}

// Where the coins of a course of the day lie after a few seconds.
nlohmann::json coinsOfTheDay(const std::string& date) {
    const std::string out = makeTempDir() + "/coins.json";
    const ProgramRun r =
        runProgram("--daily --date " + date +
                   " --frames 120 --watch runMark --watch-all coin --dump '" + out + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_NE(r.output.find("the course of the day of " + date), std::string::npos);
    const auto d = readJson(out);
    nlohmann::json coins = nlohmann::json::array();
    for (const auto& coin : d["watchAll"]["coin"]) coins.push_back(coin["position"]);
    return {{"coins", coins}, {"mark", d["watch"]["runMark"]["text"]}};
}

TEST(SharedRunTest, TheCourseOfTheDayIsTheSameAllDayAndAnotherTheNextDay) {
    const auto first = coinsOfTheDay("2026-11-01");
    EXPECT_GT(first["coins"].size(), 5u);
    EXPECT_EQ(first["mark"], "DAILY 1 NOV");
    EXPECT_EQ(coinsOfTheDay("2026-11-01"), first);
    // Only the coins are compared here, since the marks differ with the date in any case and would
    // hide two equal courses.
    EXPECT_NE(coinsOfTheDay("2026-11-02")["coins"], first["coins"]);
}

TEST(SharedRunTest, TheTitlesDailyChoicePlaysTheCourseOfTheDay) {
    for (const char* date : {"2026-11-01", "2026-11-02"}) {
        SCOPED_TRACE(date);
        AppFixture fx("scene_intro", std::string(R"({"device": {"date": ")") + date + "\"}}");
        fx.step(5);
        fx.click("daily");
        fx.step(2);
        ASSERT_EQ(fx.engine().scene().name(), "Main");
        const std::int64_t day = *Calendar::parseIsoDate(date);
        EXPECT_EQ(fx.engine().session().seed(), DailyCourse::seedFor(day));
        const RunTracker* tracker = fx.engine().scene().findObjectOfType<RunTracker>();
        ASSERT_TRUE(tracker);
        EXPECT_EQ(tracker->day(), day);
    }
}

TEST(SharedRunTest, ARunOnTheCourseOfTheDayIsKeptAsThatDaysBest) {
    BotSession s("Main", R"({"device": {"date": "2026-11-01"}})", 3);
    // Days from 1970-01-01 to the configured 2026-11-01: 20454 up to the start of 2026, plus 304.
    const std::int64_t day = 20758;
    // The session started on seed 3, so the day's seed is requested first and the scene loaded
    // again to begin a run on it.
    s.fx().engine().session().requestSeed(DailyCourse::seedFor(day));
    s.fx().engine().context().loadScene("Main");
    ASSERT_TRUE(s.playGameOvers(1, 20000));
    RunHistory history(s.fx().app().prefs());
    ASSERT_TRUE(history.dailyBest(day));
    EXPECT_EQ(*history.dailyBest(day), General::LastScore);
    ASSERT_TRUE(history.dailyBestRun(day));
    EXPECT_EQ(history.dailyBestRun(day)->session.seed, DailyCourse::seedFor(day));
    EXPECT_TRUE(history.topRuns().front().daily);
    // Played again, it is the same course.
    s.fx().engine().context().loadScene("Main");
    s.play(1);
    // No seed was requested before this second load, so the session itself must have kept the
    // day's.
    EXPECT_EQ(s.fx().engine().session().seed(), DailyCourse::seedFor(day));
}

}  // namespace
}  // namespace tolvaro::test
