#pragma once

#include <string>
#include <vector>

#include "platform/services/leaderboard_entry.hpp"

namespace tolvaro {

/// Puts the local game services' leaderboard screen up. The drawn one belongs to the renderer;
/// without one the request is only logged.
class LeaderboardPresenter {
  public:
    virtual ~LeaderboardPresenter() = default;

    /// Shows a board's entries, best first; the row of `localUserId` is the player's own.
    virtual void show(const std::string& leaderboardId,
                      const std::vector<LeaderboardEntry>& entries,
                      const std::string& localUserId) = 0;
    virtual bool isOpen() const = 0;
};

}  // namespace tolvaro
