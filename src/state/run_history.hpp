#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "state/run_record.hpp"

namespace tolvaro {

class PreferenceStore;

/// One of the longest runs played here.
struct TopRun {
    int distance = 0;
    /// The player's own calendar day it was played on.
    std::int64_t day = 0;
    std::string character;
    /// On a course of the day.
    bool daily = false;

    bool operator==(const TopRun&) const = default;
};

/// The runs kept across sessions, in the saved preferences: the ten longest, the best of each
/// recent day's course, and the codes of the longest run and of the latest day's best (what
/// a ghost replays). Unreadable kept values count as none.
class RunHistory {
  public:
    static constexpr std::size_t kTopRuns = 10;
    /// Days of the course of the day whose bests are kept.
    static constexpr int kDaysKept = 31;

    explicit RunHistory(PreferenceStore& prefs) : prefs_(prefs) {}

    /// Longest first; of equal distances the earlier played first.
    std::vector<TopRun> topRuns() const;
    /// The best distance on each day's course, the latest day first.
    std::vector<std::pair<std::int64_t, int>> dailyBests() const;
    std::optional<int> dailyBest(std::int64_t day) const;
    /// The longest run played here, if any was kept.
    std::optional<RunRecord> bestRun() const;
    /// The best run on that day's course, if it was kept.
    std::optional<RunRecord> dailyBestRun(std::int64_t day) const;

    struct Noted {
        bool topRun = false;
        bool dayBest = false;
        bool bestRun = false;
        /// The entry made among the ten longest.
        std::optional<TopRun> kept;
    };
    /// Keeps a finished run (its code given) where it belongs: among the ten longest, as its
    /// day's best on a course of the day, as the longest run. Played on `localDay`. Writes the
    /// preferences; the caller saves.
    Noted note(const RunRecord& run, const std::string& code, std::int64_t localDay);

    /// Takes one entry like this out of the ten longest (a run that went on after a revive
    /// replaces its earlier entry).
    void forget(const TopRun& entry);

  private:
    void keepTopRuns(const std::vector<TopRun>& top);

    PreferenceStore& prefs_;
};

}  // namespace tolvaro
