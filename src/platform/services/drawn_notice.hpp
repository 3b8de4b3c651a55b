#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/services/notice_presenter.hpp"

namespace tolvaro {

class GameObject;
class ServiceOverlay;

/// The unlock notice drawn in the game: a small banner with a star that slides down at the top
/// of the view, reads "ACHIEVEMENT UNLOCKED" and the name, and slides away on its own. It takes
/// no presses. Notices that arrive while one shows wait their turn.
class DrawnNotice final : public NoticePresenter {
  public:
    static constexpr const char* kScreenName = "AchievementNotice";
    /// How long one notice is on the screen, sliding in and out included.
    static constexpr float kSeconds = 2.5f;

    explicit DrawnNotice(std::shared_ptr<ServiceOverlay> overlay);

    void showAchievement(const std::string& name) override;
    bool showing() const { return !banner_.expired(); }
    /// Notices still waiting behind the one on the screen.
    std::size_t waiting() const { return queue_->size(); }

  private:
    std::shared_ptr<ServiceOverlay> overlay_;
    std::shared_ptr<std::deque<std::string>> queue_ = std::make_shared<std::deque<std::string>>();
    std::weak_ptr<GameObject> banner_;
};

}  // namespace tolvaro
