#pragma once

#include <memory>

#include "platform/services/video_card_presenter.hpp"

namespace tolvaro {

class GameObject;
class ServiceOverlay;

/// The full-screen "sponsored video" card drawn in the game: the video picture blown up, a
/// player bar that fills as the seconds pass, "REWARD IN n", and a close button. Closing early
/// counts as skipped; at the end it shows "REWARD EARNED" and closes itself a moment later, or
/// at once on close.
class DrawnVideoCard final : public VideoCardPresenter {
  public:
    static constexpr const char* kScreenName = "VideoCard";
    /// How long "REWARD EARNED" stays up before the card closes itself.
    static constexpr float kEarnedHoldSeconds = 1.2f;

    explicit DrawnVideoCard(std::shared_ptr<ServiceOverlay> overlay);
    ~DrawnVideoCard() override;
    DrawnVideoCard(const DrawnVideoCard&) = delete;
    DrawnVideoCard& operator=(const DrawnVideoCard&) = delete;

    bool open(float seconds, ClosedCallback onClosed) override;
    void tick(float dt) override;
    bool isOpen() const override { return static_cast<bool>(onClosed_); }

    /// Closes the card as its close button does; the answer follows on the next tick.
    void close();
    /// Seconds of the countdown still to go.
    float secondsLeft() const { return left_ > 0 ? static_cast<float>(left_) : 0.0f; }

  private:
    bool earned() const;
    void build();
    void refresh();
    void hide();

    std::shared_ptr<ServiceOverlay> overlay_;
    std::shared_ptr<char> guard_ = std::make_shared<char>();
    std::weak_ptr<GameObject> screen_;
    ClosedCallback onClosed_;
    double length_ = 0;
    double left_ = 0;
    double sinceEarned_ = 0;
    bool closing_ = false;
    bool watched_ = false;
};

}  // namespace tolvaro
