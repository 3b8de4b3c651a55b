#pragma once

#include <functional>
#include <string>

namespace tolvaro {

/// How a rewarded video ended; only Finished earns the reward.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };

/// Rewarded video ads. The result arrives once per show, after the video has closed, from
/// Services::poll on the main thread.
class AdService {
  public:
    using ShowCallback = std::function<void(AdResult result)>;
    /// The placement of the rewarded video.
    static constexpr const char* kRewardedVideo = "rewardedVideo";

    virtual ~AdService() = default;

    virtual void initialize(const std::string& gameId) = 0;
    /// Whether a video of this placement can be shown now.
    virtual bool isReady(const std::string& placement) const = 0;
    /// Shows a video; a placement that is not ready answers Failed.
    virtual void show(const std::string& placement, ShowCallback onClosed) = 0;
};

}  // namespace tolvaro
