/*
 * Turns the stored run history into two pages of ready text, one with a row per day and one with a
 * row per ranked run. Nothing is kept between calls, so a page shows the history as it stood when
 * pages() ran.
 */
#include "menus/records_board.hpp"

#include <cctype>

#include "state/calendar.hpp"
#include "state/run_history.hpp"

namespace tolvaro {

namespace {
// Days before today the course of the day's page lists.
constexpr int kDaysBefore = 7;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

std::string RecordsBoard::figureName(const std::string& character) {
    // Without a slash, find_last_of gives npos and npos + 1 wraps to 0, so a bare name is kept
    // whole.
    std::string name = character.substr(character.find_last_of('/') + 1);
    // "Head " ends in a space, so a name that is just "Head" is not cut here but becomes "plain"
    // below.
    for (const char* prefix : {"character_", "Head "})
        if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
    if (name == "Head" || name.empty()) name = "plain";
    for (char& c : name)
        if (c == '_') c = ' ';
    return upper(name);
}

std::vector<BoardPage> RecordsBoard::pages(const RunHistory& history, std::int64_t today) {
    BoardPage daily;
    daily.title = "COURSE OF THE DAY";
    daily.tab = "DAILY";
    daily.headings = {"", "DAY", "BEST"};
    // Both ends count, so back runs from 0 to 7 and gives eight rows, today first. A day without a
    // best keeps its row and shows a dash.
    for (int back = 0; back <= kDaysBefore; ++back) {
        const std::int64_t day = today - back;
        const std::optional<int> best = history.dailyBest(day);
        const std::string date = upper(Calendar::shortDate(day));
        daily.rows.push_back({"", back == 0 ? date + "  TODAY" : date,
                              best ? std::to_string(*best) : "-", back == 0});
    }

    BoardPage top;
    top.title = "YOUR TOP TEN";
    top.tab = "TOP 10";
    top.headings = {"#", "DAY  FIGURE", "DISTANCE"};
    top.empty = "NO RUNS YET";
    int rank = 0;
    for (const TopRun& run : history.topRuns()) {
        std::string what = upper(Calendar::shortDate(run.day)) + "  " + figureName(run.character);
        if (run.daily) what += "  DAILY";
        top.rows.push_back({std::to_string(++rank), what, std::to_string(run.distance), false});
    }
    return {daily, top};
}

}  // namespace tolvaro
