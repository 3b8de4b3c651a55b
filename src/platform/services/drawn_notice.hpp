#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/services/notice_presenter.hpp"

namespace tolvaro {

class GameObject;
class ServiceOverlay;

/// The notices drawn in the game: a small banner that slides up at the bottom of the view and
/// away again on its own, with a star, "ACHIEVEMENT UNLOCKED" and the name for an achievement,
/// or a line of its own. It takes no presses. Notices that arrive while one shows wait their
/// turn.
class DrawnNotice final : public NoticePresenter {
  public:
    static constexpr const char* kScreenName = "AchievementNotice";
    /// How long one notice is on the screen, sliding in and out included.
    static constexpr float kSeconds = 2.5f;

    explicit DrawnNotice(std::shared_ptr<ServiceOverlay> overlay);

    void showAchievement(const std::string& name) override;
    void showMessage(const std::string& text) override;
    bool showing() const { return !banner_.expired(); }
    /// Notices still waiting behind the one on the screen.
    std::size_t waiting() const { return queue_->size(); }

    /// One notice: an achievement's name, or a message.
    struct Notice {
        std::string text;
        bool achievement = true;
    };

  private:
    void show(Notice notice);

    std::shared_ptr<ServiceOverlay> overlay_;
    std::shared_ptr<std::deque<Notice>> queue_ = std::make_shared<std::deque<Notice>>();
    std::weak_ptr<GameObject> banner_;
};

}  // namespace tolvaro
