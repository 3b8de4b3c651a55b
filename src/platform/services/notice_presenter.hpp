#pragma once

#include <string>

namespace tolvaro {

/// Tells the player something briefly and without taking the screen: an achievement was
/// unlocked, a text was copied.
class NoticePresenter {
  public:
    virtual ~NoticePresenter() = default;

    /// `name` is the achievement's name as the player reads it.
    virtual void showAchievement(const std::string& name) = 0;
    /// A line of its own.
    virtual void showMessage(const std::string& text) = 0;
};

}  // namespace tolvaro
