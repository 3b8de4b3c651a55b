#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "platform/services/ad_service.hpp"

namespace tolvaro {

class MainThreadQueue;
class SceneSession;

/// The rewarded videos of a replayed run: always ready, and each show answered with the answer
/// the recorded session got, at the frame it got it. Nothing is shown.
class ReplayAdService final : public AdService {
  public:
    ReplayAdService(const SceneSession& session, MainThreadQueue& queue)
        : session_(session), queue_(queue) {}

    void initialize(const std::string&) override {}
    bool isReady(const std::string&) const override { return true; }
    void show(const std::string& placement, const AdReward& reward, ShowCallback onClosed) override;
    using AdService::show;
    /// Hands over the answers that are due (once a poll).
    void advance();

  private:
    const SceneSession& session_;
    MainThreadQueue& queue_;
    std::deque<ShowCallback> waiting_;
    std::uint64_t generation_ = 0;
    std::size_t nextEvent_ = 0;
};

}  // namespace tolvaro
