#pragma once

#include <optional>
#include <string>

#include "platform/services/video_card_presenter.hpp"

namespace tolvaro {

/// A video card nobody sees, for headless runs and tests: the player watches it to the end,
/// closes it at once, or it cannot be shown at all, as "ads.result" says.
class HeadlessVideoCardPresenter final : public VideoCardPresenter {
  public:
    enum class Mode { Watch, Skip, Fail };

    explicit HeadlessVideoCardPresenter(Mode mode) : mode_(mode) {}
    /// "watch", "skip" or "fail"; anything else is nullopt.
    static std::optional<Mode> parseMode(const std::string& name);

    bool open(float seconds, const AdReward& reward, ClosedCallback onClosed) override;
    void tick(float dt) override;
    bool isOpen() const override { return static_cast<bool>(onClosed_); }

    void setMode(Mode mode) { mode_ = mode; }

  private:
    Mode mode_;
    double left_ = 0;
    ClosedCallback onClosed_;
};

}  // namespace tolvaro
