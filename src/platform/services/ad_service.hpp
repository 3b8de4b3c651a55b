#pragma once

#include <functional>
#include <string>
#include <utility>

namespace tolvaro {

/// How a rewarded video ended; only Finished earns the reward.
enum class AdResult { Failed = 0, Skipped = 1, Finished = 2 };

/// What a watched video pays, as the video card names and shows it: a short text ("+25") and
/// the resource path of a picture of it. Empty when the caller names nothing.
struct AdReward {
    std::string text;
    std::string icon;
};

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
    /// Shows a video that pays `reward`; a placement that is not ready answers Failed.
    virtual void show(const std::string& placement, const AdReward& reward,
                      ShowCallback onClosed) = 0;
    void show(const std::string& placement, ShowCallback onClosed) {
        show(placement, AdReward{}, std::move(onClosed));
    }
};

}  // namespace tolvaro
