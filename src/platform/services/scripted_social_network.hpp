#pragma once

#include <string>
#include <vector>

#include "platform/services/social_network.hpp"

namespace tolvaro {

class MainThreadQueue;

/// The social network for tests: initialize answers on the next poll, and calls are kept as
/// lines ("initialize", "activateApp", "appEvent name value k=v k=v").
class ScriptedSocialNetwork final : public SocialNetwork {
  public:
    explicit ScriptedSocialNetwork(MainThreadQueue& queue) : queue_(queue) {}

    bool isInitialized() const override { return initialized_; }
    void initialize(std::function<void()> onInitialized) override;
    void activateApp() override;
    void logAppEvent(const std::string& name, std::optional<double> value,
                     const Parameters& parameters) override;

    const std::vector<std::string>& calls() const { return calls_; }

  private:
    MainThreadQueue& queue_;
    bool initialized_ = false;
    std::vector<std::string> calls_;
};

}  // namespace tolvaro
