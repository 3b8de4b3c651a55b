#pragma once

#include "platform/services/cross_promotion.hpp"

namespace tolvaro {

class Config;
class Log;
class MainThreadQueue;

/// Cross promotion without a network: with "crossPromotion.showPopup" false there is nothing to
/// show; with true the pop-up closes unclicked, answering (false, "") on the next poll.
class LocalCrossPromotion final : public CrossPromotion {
  public:
    LocalCrossPromotion(const Config& config, MainThreadQueue& queue, Log& log);

    void showWhenReady(ClosedCallback onClosed) override;

  private:
    MainThreadQueue& queue_;
    Log& log_;
    bool showPopup_ = false;
};

}  // namespace tolvaro
