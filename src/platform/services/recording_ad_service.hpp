#pragma once

#include <memory>
#include <string>

#include "platform/services/ad_service.hpp"

namespace tolvaro {

class SceneSession;

/// Rewarded videos as another service shows them, with each answer noted in the scene's session
/// as it reaches the game, so that a replay of the scene can answer the same at the same frame.
class RecordingAdService final : public AdService {
  public:
    RecordingAdService(std::unique_ptr<AdService> inner, SceneSession& session)
        : inner_(std::move(inner)), session_(session) {}

    void initialize(const std::string& gameId) override { inner_->initialize(gameId); }
    bool isReady(const std::string& placement) const override { return inner_->isReady(placement); }
    void show(const std::string& placement, const AdReward& reward, ShowCallback onClosed) override;
    using AdService::show;

  private:
    std::unique_ptr<AdService> inner_;
    SceneSession& session_;
};

}  // namespace tolvaro
