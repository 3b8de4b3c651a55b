/*
 * Plays made-up runs into a history kept in memory and checks what it holds on to: the ten longest
 * runs, the best per daily course and the single best run. Each test gets a fresh store from the
 * fixture, plays runs through one helper and reads the answers back. A tie with the tenth or the
 * best run does not count as better, and kept values that cannot be read are treated as absent.
 */
#include <gtest/gtest.h>

#include "platform/io/memory_preference_storage.hpp"
#include "platform/io/preference_store.hpp"
#include "state/run_code.hpp"
#include "state/run_history.hpp"
#include "state/saved_keys.hpp"

namespace tolvaro::test {
namespace {

class RunHistoryTest : public ::testing::Test {
  protected:
    RunHistoryTest() : prefs(std::make_unique<MemoryPreferenceStorage>(), log), history(prefs) {
        log.setEchoToStderr(false);
    }
    // The seed follows the distance, so runs of different lengths also differ in their session.
    // localDay is the day of play, daily the day whose course was run; the two need not agree.
    RunHistory::Noted play(int distance, std::int64_t localDay,
                           std::optional<std::int64_t> daily = {},
                           const std::string& character = "misc/character_cool") {
        RunRecord run;
        run.session.seed = static_cast<std::uint64_t>(distance);
        run.distance = distance;
        run.day = daily;
        run.entry.ActualCharacter = character;
        return history.note(run, RunCode::encode(run), localDay);
    }
    // Declared in the order of construction: prefs is built with log, and history with prefs.
    Log log;
    PreferenceStore prefs;
    RunHistory history;
};

TEST_F(RunHistoryTest, TheTenLongestRunsWithTheirDayAndFigure) {
    // Eleven runs for ten places: 7 falls out.
    for (int d : {50, 300, 120, 300, 7, 90, 410, 33, 120, 61, 58})
        play(d, 20000 + d, std::nullopt, d == 410 ? "misc/character_ninja" : "misc/character_cool");
    const std::vector<TopRun> top = history.topRuns();
    ASSERT_EQ(top.size(), 10u);
    EXPECT_EQ(top[0], (TopRun{410, 20410, "misc/character_ninja", false}));
    std::vector<int> distances;
    for (const TopRun& r : top) distances.push_back(r.distance);
    EXPECT_EQ(distances, (std::vector<int>{410, 300, 300, 120, 120, 90, 61, 58, 50, 33}));
    // A run shorter than all ten is not kept; one that ties the tenth is not either.
    EXPECT_FALSE(play(33, 1).topRun);
    EXPECT_TRUE(play(34, 1).topRun);
    EXPECT_EQ(history.topRuns().back().distance, 34);
}

TEST_F(RunHistoryTest, EachDaysCourseKeepsItsBestAndTheLatestDaysRun) {
    play(80, 5, 20390);
    play(60, 5, 20390);  // not better
    play(95, 6, 20391);
    play(120, 6, 20390);  // a late run on the day before's course
    EXPECT_EQ(history.dailyBest(20390), 120);
    EXPECT_EQ(history.dailyBest(20391), 95);
    EXPECT_FALSE(history.dailyBest(20392));
    EXPECT_EQ(history.dailyBests(),
              (std::vector<std::pair<std::int64_t, int>>{{20391, 95}, {20390, 120}}));
    // The kept run of the day is the best of the latest day played.
    ASSERT_TRUE(history.dailyBestRun(20391));
    EXPECT_EQ(history.dailyBestRun(20391)->distance, 95);
    EXPECT_FALSE(history.dailyBestRun(20390));

    // With the two above this makes 42 days; only the newest kDaysKept stay, latest first.
    for (std::int64_t day = 21000; day < 21040; ++day) play(10, 1, day);
    EXPECT_EQ(history.dailyBests().size(), static_cast<std::size_t>(RunHistory::kDaysKept));
    EXPECT_EQ(history.dailyBests().front().first, 21039);
}

TEST_F(RunHistoryTest, TheBestRunIsReplacedOnlyByALongerOne) {
    EXPECT_FALSE(history.bestRun());
    EXPECT_TRUE(play(150, 1).bestRun);
    EXPECT_FALSE(play(150, 1).bestRun);
    EXPECT_FALSE(play(20, 1, 20390).bestRun);
    ASSERT_TRUE(history.bestRun());
    EXPECT_EQ(history.bestRun()->distance, 150);
}

TEST_F(RunHistoryTest, UnreadableKeptValuesCountAsNone) {
    // Entries are judged one by one: the first lacks day and character, the second is no object,
    // so only the third is kept.
    prefs.setString(SavedKeys::TopRuns,
                    R"([{"distance": 5}, 3, {"distance": 9, "day": 2, "character": "x"}])");
    prefs.setString(SavedKeys::DailyBests, "not json");
    prefs.setString(SavedKeys::BestRun, "AAAA");
    EXPECT_EQ(history.topRuns(), (std::vector<TopRun>{{9, 2, "x", false}}));
    EXPECT_TRUE(history.dailyBests().empty());
    EXPECT_FALSE(history.bestRun());
    // With no readable best run, even a distance of 1 sets a new one.
    EXPECT_TRUE(play(1, 1).bestRun);
}

}  // namespace
}  // namespace tolvaro::test
