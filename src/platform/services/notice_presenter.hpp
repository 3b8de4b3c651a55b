#pragma once

#include <string>

namespace tolvaro {

/// Tells the player that an achievement was unlocked, briefly and without taking the screen.
class NoticePresenter {
  public:
    virtual ~NoticePresenter() = default;

    /// `name` is the achievement's name as the player reads it.
    virtual void showAchievement(const std::string& name) = 0;
};

}  // namespace tolvaro
