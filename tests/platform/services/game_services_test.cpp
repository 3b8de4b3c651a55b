#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/local_game_services.hpp"
#include "platform/services/main_thread_queue.hpp"
#include "services_fixture.hpp"

namespace tolvaro::test {
namespace {

constexpr const char* kBoard = "board.distance";

class LocalGameServicesTest : public ServicesFixture {
  protected:
    // Each call acts as a new start: the folder, queue and log stay the same, and only the
    // settings overlay differs.
    std::unique_ptr<LocalGameServices> make(const std::string& overlay = "{}") {
        return std::make_unique<LocalGameServices>(settings(overlay), dataDir, queue, log);
    }

    /// The answer of a report, after the poll that delivers it.
    std::optional<bool> report(GameServices& games, std::int64_t score) {
        // Empty means no answer yet, which is different from an answer of false. The callback
        // holds a reference to this variable, so the queue must run before the return.
        std::optional<bool> answer;
        games.reportScore(score, kBoard, [&](bool ok) { answer = ok; });
        EXPECT_FALSE(answer) << "answered inside the call";
        queue.run();
        return answer;
    }

    std::vector<LeaderboardEntry> scores(GameServices& games, const std::string& board = kBoard) {
        std::vector<LeaderboardEntry> got;
        // Tells a board that answered with no entries from one that didn't answer at all.
        bool answered = false;
        games.loadScores(board, [&](const std::vector<LeaderboardEntry>& entries) {
            got = entries;
            answered = true;
        });
        queue.run();
        EXPECT_TRUE(answered);
        return got;
    }

    // Shared by all instances of one test, so a single run delivers whatever any of them has
    // queued.
    MainThreadQueue queue;
};

TEST_F(LocalGameServicesTest, TheBoardNeverShowsLessThanTheBestTheGameSaved) {
    // The game saves its best and the board apart: a kill between the two saves leaves the
    // board behind, and a damaged board file is set aside and starts empty.
    struct Case {
        const char* what;
        const char* file;  // the board file as the next start finds it, or null for none
        std::int64_t shown;
    };
    const std::vector<Case> cases = {
        {"killed between the saves",
         R"({"localUserId": "me", "leaderboards": {"board.distance": 430}})", 500},
        {"damaged", "{\"localUserId\": \"me\", \"leaderb", 500},
        {"no file", nullptr, 500},
        {"a better board entry",
         R"({"localUserId": "me", "leaderboards": {"board.distance": 640}})", 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the folder so that a board file, or one set aside as damaged, doesn't reach the
        // next case.
        std::filesystem::remove_all(dataDir);
        std::filesystem::create_directories(dataDir);
        // Written before make(), since the instance has to find the file when it starts.
        if (c.file) std::ofstream(file(LocalGameServices::kFileName)) << c.file;
        auto games = make();
        // The shown score is the larger of this 500 and the board's own: 430 gives 500, 640 stays
        // 640. Boards the game saved nothing for return no value and so have no best score.
        games->setSavedBest([](const std::string& board) -> std::optional<std::int64_t> {
            if (board == kBoard) return 500;
            return std::nullopt;
        });
        EXPECT_EQ(games->bestScore(kBoard), c.shown);
        EXPECT_FALSE(games->bestScore("board.other"));
        games->authenticate(nullptr);
        queue.run();
        const auto entries = scores(*games);
        ASSERT_EQ(entries.size(), 1u);
        // Compared with the instance's own id instead of "me", because the cases without a
        // readable file get a new id.
        EXPECT_EQ(entries[0].userId, games->localUserId());
        EXPECT_EQ(entries[0].formattedValue, std::to_string(c.shown));
        // A lower run reported afterwards changes nothing that is shown.
        EXPECT_EQ(report(*games, 450), true);
        EXPECT_EQ(games->bestScore(kBoard), c.shown);
    }
}

TEST_F(LocalGameServicesTest, TheLocalPlayerKeepsOneIdAcrossRestarts) {
    auto running = make();
    const std::string first = running->localUserId();
    EXPECT_FALSE(first.empty());
    // The first instance is still alive, so the id must already be stored and not wait for
    // shutdown.
    EXPECT_EQ(make()->localUserId(), first) << "a second instance on the same folder";
    running.reset();
    EXPECT_EQ(make()->localUserId(), first) << "after a restart";

    const std::string otherFolder = makeTempDir();
    const std::string other = LocalGameServices(settings(), otherFolder, queue, log).localUserId();
    std::filesystem::remove_all(otherFolder);
    EXPECT_NE(other, first) << "ids must be made, not fixed";

    EXPECT_EQ(make(R"({"gameServices": {"localUserId": "tester"}})")->localUserId(), "tester");
    EXPECT_EQ(make()->localUserId(), first)
        << "a fixed id in the settings must not replace the kept one";
}

TEST_F(LocalGameServicesTest, TheBestScoreIsKeptAndLoadedAsDecimal) {
    auto games = make();
    EXPECT_EQ(report(*games, 120), true);
    EXPECT_EQ(report(*games, 80), true) << "a lower score is accepted, just not kept";
    EXPECT_EQ(games->bestScore(kBoard), 120);

    // Past 2^53 a double would round the score: it must survive exactly.
    const std::int64_t huge = 9007199254740993;
    auto restarted = make();
    EXPECT_EQ(restarted->bestScore(kBoard), 120);
    EXPECT_EQ(scores(*restarted),
              (std::vector<LeaderboardEntry>{{restarted->localUserId(), "120"}}));
    EXPECT_EQ(report(*restarted, huge), true);
    // Read by a third instance, so the number has also survived being written to the file and
    // parsed again.
    EXPECT_EQ(scores(*make()),
              (std::vector<LeaderboardEntry>{{restarted->localUserId(), "9007199254740993"}}));
    EXPECT_TRUE(scores(*restarted, "board.other").empty());
}

TEST_F(LocalGameServicesTest, AFailingReportKeepsNothing) {
    auto games = make(R"({"gameServices": {"reportSucceeds": false}})");
    EXPECT_EQ(report(*games, 500), false);
    std::optional<bool> progress;
    games->reportProgress("ach.distance.50", 100, [&](bool ok) { progress = ok; });
    queue.run();
    EXPECT_EQ(progress, false);
    // Asked of a new instance with default settings, which would show anything the failed reports
    // had stored.
    EXPECT_FALSE(make()->bestScore(kBoard));
    EXPECT_EQ(make()->achievementProgress("ach.distance.50"), 0);
}

TEST_F(LocalGameServicesTest, PresetEntriesShowBesideTheLocalBestBestFirst) {
    // Values may be text or numbers, and "12x" is neither, so that entry is dropped with a log
    // message. The order is numeric: compared as text, "90" would come before "500".
    const std::string overlay = R"({"gameServices": {"localUserId": "me", "leaderboard": [
        {"userId": "ana", "value": "500"}, {"userId": "me", "value": "90"},
        {"userId": "bo", "value": 50}, {"userId": "broken", "value": "12x"}]}})";
    auto games = make(overlay);
    EXPECT_EQ(scores(*games),
              (std::vector<LeaderboardEntry>{{"ana", "500"}, {"me", "90"}, {"bo", "50"}}));
    EXPECT_TRUE(captured.contains("preset leaderboard entry"));
    // The local player's 120 replaces the preset 90 under the same id instead of adding a second
    // row.
    report(*games, 120);
    EXPECT_EQ(scores(*games),
              (std::vector<LeaderboardEntry>{{"ana", "500"}, {"me", "120"}, {"bo", "50"}}));

    // Presets can also be an object keyed by board name, which limits them to that board.
    auto perBoard = make(
        R"({"gameServices": {"leaderboard": {"board.other": [{"userId": "cy", "value": "7"}]}}})");
    EXPECT_EQ(scores(*perBoard, "board.other"), (std::vector<LeaderboardEntry>{{"cy", "7"}}));
}

TEST_F(LocalGameServicesTest, SignInFollowsTheKnobs) {
    struct Case {
        const char* overlay;
        bool signedInAtStart;
        bool signInAnswer;
    };
    // The first case is already signed in, so authenticate answers true even though signInSucceeds
    // is false. That setting matters only when signed out.
    const Case cases[] = {
        {R"({"gameServices": {"signedIn": true, "signInSucceeds": false}})", true, true},
        {R"({"gameServices": {"signedIn": false, "signInSucceeds": true}})", false, true},
        {R"({"gameServices": {"signedIn": false, "signInSucceeds": false}})", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlay);
        auto games = make(c.overlay);
        EXPECT_EQ(games->isAuthenticated(), c.signedInAtStart);
        if (!c.signedInAtStart) {
            EXPECT_EQ(report(*games, 10), false) << "signed out must not report";
        }

        std::optional<bool> answer;
        games->authenticate([&](bool ok) { answer = ok; });
        // The state changes when the queue delivers the answer, so code that reads it right after
        // the call still sees the old value.
        EXPECT_EQ(games->isAuthenticated(), c.signedInAtStart) << "changes only with the answer";
        queue.run();
        EXPECT_EQ(answer, c.signInAnswer);
        EXPECT_EQ(games->isAuthenticated(), c.signInAnswer);
    }

    auto games = make(R"({"gameServices": {"signedIn": true, "signInSucceeds": false}})");
    games->signOut();
    EXPECT_FALSE(games->isAuthenticated());
    std::optional<bool> answer;
    games->authenticate([&](bool ok) { answer = ok; });
    queue.run();
    EXPECT_EQ(answer, false) << "after signing out, sign-in follows signInSucceeds";
}

TEST_F(LocalGameServicesTest, EventsAreCountedAndKeptOrAbsentPerKnob) {
    // With the client switched off events() returns null, so callers have to check before using
    // it.
    EXPECT_EQ(make(R"({"gameServices": {"eventsClient": false}})")->events(), nullptr);

    auto games = make(R"({"gameServices": {"eventsClient": true}})");
    ASSERT_NE(games->events(), nullptr);
    games->events()->increment("event.coins.collected", 65535);
    games->events()->increment("event.coins.collected", 7);
    // 65535 + 7 is 65542, which a 16-bit counter would wrap to 6. Reading it from a new instance
    // shows that the sum was stored.
    EXPECT_EQ(make()->eventCount("event.coins.collected"), 65542u);
}

TEST_F(LocalGameServicesTest, AchievementProgressOnlyRisesAndStaysInRange) {
    auto games = make();
    games->reportProgress("ach", 40, nullptr);
    games->reportProgress("ach", 20, nullptr);
    // The queue hasn't run yet, so progress is stored during the call itself and not when the
    // answer arrives.
    EXPECT_EQ(make()->achievementProgress("ach"), 40);
    games->reportProgress("ach", 250, nullptr);
    EXPECT_EQ(make()->achievementProgress("ach"), 100);
    std::optional<bool> answer;
    // NaN is no usable percentage, so the report is refused with false instead of being brought
    // into the 0 to 100 range.
    games->reportProgress("ach", std::nan(""), [&](bool ok) { answer = ok; });
    queue.run();
    EXPECT_EQ(answer, false);
}

TEST_F(LocalGameServicesTest, ADamagedFileIsSetAsideAndTheServicesStartAfresh) {
    std::ofstream(file(LocalGameServices::kFileName)) << "{ not json";
    auto games = make();
    EXPECT_FALSE(games->localUserId().empty());
    EXPECT_EQ(report(*games, 33), true);
    // A new instance finds the score, so the fresh file that replaced the damaged one can be read
    // again.
    EXPECT_EQ(make()->bestScore(kBoard), 33);
    EXPECT_TRUE(
        std::filesystem::exists(file(std::string(LocalGameServices::kFileName) + ".corrupt-1")));
    EXPECT_TRUE(captured.contains("damaged"));
}

}  // namespace
}  // namespace tolvaro::test
