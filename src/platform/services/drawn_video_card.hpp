#pragma once

#include <memory>

#include "platform/services/video_card_presenter.hpp"

namespace tolvaro {

class GameObject;
class ServiceOverlay;

/// The full-screen video card drawn in the game: the video picture blown up as far as the view
/// allows (three times, or twice on a narrow view), the reward it pays (its picture and text), a
/// player bar that fills as the seconds pass, "REWARD IN n", and a close button, its only
/// control. Closing early counts as skipped; at the end it shows "REWARD EARNED" and closes
/// itself a moment later, or at once on close.
class DrawnVideoCard final : public VideoCardPresenter {
  public:
    static constexpr const char* kScreenName = "VideoCard";
    /// How long "REWARD EARNED" stays up before the card closes itself.
    static constexpr float kEarnedHoldSeconds = 1.2f;

    explicit DrawnVideoCard(std::shared_ptr<ServiceOverlay> overlay);
    ~DrawnVideoCard() override;
    DrawnVideoCard(const DrawnVideoCard&) = delete;
    DrawnVideoCard& operator=(const DrawnVideoCard&) = delete;

    bool open(float seconds, const AdReward& reward, ClosedCallback onClosed) override;
    void tick(float dt) override;
    bool isOpen() const override { return static_cast<bool>(onClosed_); }

    /// Closes the card as its close button does; the answer follows on the next tick.
    void close();
    /// Seconds of the countdown still to go.
    float secondsLeft() const { return left_ > 0 ? static_cast<float>(left_) : 0.0f; }
    /// How many target pixels a texel of the video picture takes on a view this wide.
    static int cardScaleFor(float viewPixelsWide);
    /// The length of the player bar's track in target pixels, at a card scale.
    static float trackPixels(int scale);

  private:
    bool earned() const;
    void build();
    void refresh();
    void hide();

    std::shared_ptr<ServiceOverlay> overlay_;
    std::shared_ptr<char> guard_ = std::make_shared<char>();
    std::weak_ptr<GameObject> screen_;
    ClosedCallback onClosed_;
    AdReward reward_;
    int builtScale_ = 0;
    double length_ = 0;
    double left_ = 0;
    double sinceEarned_ = 0;
    bool closing_ = false;
    bool watched_ = false;
};

}  // namespace tolvaro
