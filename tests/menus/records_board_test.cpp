/*
 * Checks the pages RecordsBoard builds from a RunHistory, the last days first and the longest runs
 * after them. The history keeps its runs in memory, and the day is a fixed number passed in, so
 * neither the disk nor the clock matters.
 */
#include <gtest/gtest.h>

#include "menus/records_board.hpp"
#include "platform/io/memory_preference_storage.hpp"
#include "platform/io/preference_store.hpp"
#include "state/run_code.hpp"
#include "state/run_history.hpp"

namespace tolvaro::test {
namespace {

TEST(RecordsBoardTest, TodaysCourseAndTheSevenDaysBeforeThenTheTenLongest) {
    Log log;
    log.setEchoToStderr(false);
    PreferenceStore prefs(std::make_unique<MemoryPreferenceStorage>(), log);
    RunHistory history(prefs);
    const std::int64_t today = 20758;  // 1 Nov 2026
    // A run without a day is still noted under today, so the 700 shows "1 NOV" but no "DAILY".
    auto play = [&](int distance, std::optional<std::int64_t> day, const char* figure) {
        RunRecord run;
        run.distance = distance;
        run.day = day;
        run.entry.ActualCharacter = figure;
        history.note(run, RunCode::encode(run), day.value_or(today));
    };
    play(523, today, "misc/character_ninja");
    play(210, today - 2, "Head Cool");
    play(99, today - 8, "misc/character_cool");  // before the week shown
    play(700, std::nullopt, "monsters/character_vampiregirl");

    const std::vector<BoardPage> pages = RecordsBoard::pages(history, today);
    ASSERT_EQ(pages.size(), 2u);
    const BoardPage& daily = pages[0];
    // Today and seven days back end at day 20751, 25 October; the run of day 20750 falls just
    // outside.
    ASSERT_EQ(daily.rows.size(), 8u);
    EXPECT_EQ(daily.rows[0].second, "1 NOV  TODAY");
    EXPECT_EQ(daily.rows[0].third, "523");
    EXPECT_TRUE(daily.rows[0].own);
    EXPECT_EQ(daily.rows[1].third, "-");
    EXPECT_EQ(daily.rows[2].second, "30 OCT");
    EXPECT_EQ(daily.rows[2].third, "210");
    EXPECT_EQ(daily.rows[7].second, "25 OCT");

    const BoardPage& top = pages[1];
    // The run of 99 counts here, too old though it is for the daily page.
    ASSERT_EQ(top.rows.size(), 4u);
    EXPECT_EQ(top.rows[0].first, "1");
    EXPECT_EQ(top.rows[0].second, "1 NOV  VAMPIREGIRL");
    EXPECT_EQ(top.rows[0].third, "700");
    EXPECT_EQ(top.rows[1].second, "1 NOV  NINJA  DAILY");
    EXPECT_EQ(top.rows[2].second, "30 OCT  COOL  DAILY");
}

}  // namespace
}  // namespace tolvaro::test
