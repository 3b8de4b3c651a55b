/*
 * Records each call as text and answers shows through the queue, so the callback never runs inside
 * show().
 */
#include "platform/services/scripted_ad_service.hpp"

#include "platform/services/main_thread_queue.hpp"

namespace tolvaro {

void ScriptedAdService::initialize(const std::string& gameId) {
    calls_.push_back("initialize " + gameId);
}

bool ScriptedAdService::isReady(const std::string& placement) const {
    return ready_ && placement == kRewardedVideo;
}

void ScriptedAdService::show(const std::string& placement, const AdReward& reward,
                             ShowCallback onClosed) {
    calls_.push_back("show " + placement);
    rewards_.push_back(reward);
    // Settled now: a later setReady or setResult leaves an answer already queued unchanged. A
    // placement other than kRewardedVideo fails too.
    const AdResult result = isReady(placement) ? result_ : AdResult::Failed;
    if (onClosed) queue_.post([onClosed = std::move(onClosed), result] { onClosed(result); });
}

}  // namespace tolvaro
