#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/services/social_network.hpp"

namespace tolvaro {

class Log;
class MainThreadQueue;

/// Keeps what the game tells the social network as JSON lines in `social_events.jsonl` of the
/// data folder, one per call: {"call":"initialize"}, {"call":"activateApp"},
/// {"call":"appEvent","name":...,"value":...,"parameters":{...}}.
class LocalSocialNetwork final : public SocialNetwork {
  public:
    static constexpr const char* kFileName = "social_events.jsonl";

    LocalSocialNetwork(const std::string& dataDir, MainThreadQueue& queue, Log& log);

    bool isInitialized() const override { return initialized_; }
    void initialize(std::function<void()> onInitialized) override;
    void activateApp() override;
    void logAppEvent(const std::string& name, std::optional<double> value,
                     const Parameters& parameters) override;

    const std::string& path() const { return path_; }

  private:
    void append(const nlohmann::json& line);

    std::string folder_;
    std::string path_;
    MainThreadQueue& queue_;
    Log& log_;
    bool initialized_ = false;
    bool reportedWriteFailure_ = false;
};

}  // namespace tolvaro
