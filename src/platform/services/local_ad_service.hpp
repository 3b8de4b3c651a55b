#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/ad_service.hpp"
#include "platform/services/video_card_presenter.hpp"

namespace tolvaro {

class Config;
class Log;
class MainThreadQueue;

/// Ads without a network: a video becomes ready "ads.readyAfterSeconds" of game time after
/// initialize and after each show, and showing it opens the in-game video card for
/// "ads.videoSeconds". "ads.available": false means never ready; "ads.placements" lists the
/// placements the game may ask for.
class LocalAdService final : public AdService {
  public:
    LocalAdService(const Config& config, MainThreadQueue& queue, Log& log,
                   std::unique_ptr<VideoCardPresenter> presenter);

    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placement) const override;
    using AdService::show;
    void show(const std::string& placement, const AdReward& reward, ShowCallback onClosed) override;

    /// Counts down the wait for the next video and the open card.
    void advance(float dt);
    void setPresenter(std::unique_ptr<VideoCardPresenter> presenter);
    bool isShowing() const { return showing_; }

  private:
    bool knownPlacement(const std::string& placement) const;
    void finish(AdResult result, ShowCallback onClosed);

    MainThreadQueue& queue_;
    Log& log_;
    std::unique_ptr<VideoCardPresenter> presenter_;
    bool available_ = true;
    double readyAfter_ = 0;
    float videoSeconds_ = 0;
    std::vector<std::string> placements_;
    bool initialized_ = false;
    bool showing_ = false;
    double waited_ = 0;
};

}  // namespace tolvaro
