#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/services/leaderboard_presenter.hpp"

namespace tolvaro {

class RunHistory;

/// The leaderboard screen's pages of the runs kept here: the course of the day (today's best
/// and the seven days before) and the player's ten longest runs (distance, day and figure).
class RecordsBoard {
  public:
    /// `today` is the day of today's course of the day (UTC).
    static std::vector<BoardPage> pages(const RunHistory& history, std::int64_t today);
    /// A character's name as a table shows it ("misc/character_ninja" is "NINJA").
    static std::string figureName(const std::string& character);
};

}  // namespace tolvaro
