#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/services/leaderboard_entry.hpp"

namespace tolvaro {

/// A page of the game's own records shown with a board (the best of each day, the longest
/// runs): a title, a short name for its tab, three column headings and rows of three texts.
struct BoardPage {
    struct Row {
        std::string first, second, third;
        /// Lit up like the player's own row.
        bool own = false;
    };
    std::string title;
    std::string tab;
    std::array<std::string, 3> headings;
    std::vector<Row> rows;
    /// Said instead when there are no rows.
    std::string empty;
};

/// Puts the local game services' leaderboard screen up. The drawn one belongs to the renderer;
/// without one the request is only logged.
class LeaderboardPresenter {
  public:
    virtual ~LeaderboardPresenter() = default;

    /// Shows a board's entries, best first; the row of `localUserId` is the player's own. The
    /// game's own pages, if any, can be turned to from the board.
    virtual void show(const std::string& leaderboardId,
                      const std::vector<LeaderboardEntry>& entries, const std::string& localUserId,
                      const std::vector<BoardPage>& pages) = 0;
    virtual bool isOpen() const = 0;
};

}  // namespace tolvaro
