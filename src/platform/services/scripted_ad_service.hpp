#pragma once

#include <string>
#include <vector>

#include "platform/services/ad_service.hpp"

namespace tolvaro {

class MainThreadQueue;

/// Ads for tests: ready or not as told, every show answers the set result on the next poll
/// (Failed when not ready), and calls are kept as lines ("initialize 123", "show rewardedVideo").
class ScriptedAdService final : public AdService {
  public:
    explicit ScriptedAdService(MainThreadQueue& queue) : queue_(queue) {}

    void initialize(const std::string& gameId) override;
    bool isReady(const std::string& placement) const override;
    using AdService::show;
    void show(const std::string& placement, const AdReward& reward, ShowCallback onClosed) override;

    void setReady(bool ready) { ready_ = ready; }
    void setResult(AdResult result) { result_ = result; }
    const std::vector<std::string>& calls() const { return calls_; }
    /// The reward each show named, in order.
    const std::vector<AdReward>& rewards() const { return rewards_; }

  private:
    MainThreadQueue& queue_;
    bool ready_ = true;
    AdResult result_ = AdResult::Finished;
    std::vector<std::string> calls_;
    std::vector<AdReward> rewards_;
};

}  // namespace tolvaro
