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
/// button. Escape or a press outside the panel closes it too.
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

    void show(const std::string& leaderboardId, const std::vector<LeaderboardEntry>& entries,
              const std::string& localUserId) override;
    bool isOpen() const override { return !screen_.expired(); }
    void close();

  private:
    std::shared_ptr<ServiceOverlay> overlay_;
    std::shared_ptr<char> guard_ = std::make_shared<char>();
    std::weak_ptr<GameObject> screen_;
};

}  // namespace tolvaro
