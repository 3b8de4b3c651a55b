#pragma once

#include <string>

namespace tolvaro {

/// One row of a leaderboard as the game shows it.
struct LeaderboardEntry {
    std::string userId;
    /// The score as text ready to show (plain decimal for the local service).
    std::string formattedValue;

    bool operator==(const LeaderboardEntry&) const = default;
};

}  // namespace tolvaro
