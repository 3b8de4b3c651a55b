#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/leaderboard_presenter.hpp"

namespace tolvaro {

class GameObject;
class ServiceOverlay;

/// The leaderboard screen drawn in the game: rank, player and distance of the best entries on a
/// panel, the player's own row lit up (kept in the last row when it ranks lower), and a close
/// button. Escape or a press outside the panel closes it too. The game's own pages, when it
/// has some, are a tab each beside the board's along the bottom.
class DrawnLeaderboard final : public LeaderboardPresenter {
  public:
    static constexpr const char* kScreenName = "Leaderboard";
    /// Rows the panel has room for.
    static constexpr std::size_t kRows = 8;
    /// The name the player's own row shows.
    static constexpr const char* kYou = "YOU";

    explicit DrawnLeaderboard(std::shared_ptr<ServiceOverlay> overlay);
    ~DrawnLeaderboard() override;
    DrawnLeaderboard(const DrawnLeaderboard&) = delete;
    DrawnLeaderboard& operator=(const DrawnLeaderboard&) = delete;

    /// The game's pages take rows of the board's size, up to this many.
    static constexpr std::size_t kPageRows = 10;

    void show(const std::string& leaderboardId, const std::vector<LeaderboardEntry>& entries,
              const std::string& localUserId, const std::vector<BoardPage>& pages) override;
    bool isOpen() const override { return !screen_.expired(); }
    void close();

    /// Turns to a page: 0 the board, then the game's own.
    void turnTo(std::size_t page);

  private:
    void build();
    void buildBoard(GameObject& screen);
    void buildPage(GameObject& screen, const BoardPage& page);

    std::shared_ptr<ServiceOverlay> overlay_;
    std::vector<LeaderboardEntry> entries_;
    std::string localUserId_;
    std::vector<BoardPage> pages_;
    std::size_t page_ = 0;
    std::shared_ptr<char> guard_ = std::make_shared<char>();
    std::weak_ptr<GameObject> screen_;
};

}  // namespace tolvaro
