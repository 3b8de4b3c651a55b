/*
 * Holds show callbacks in order and pairs each with the next recorded Answer event once the
 * session reaches its frame; the queue then runs them.
 */
#include "platform/services/replay_ad_service.hpp"

#include "platform/core/scene_session.hpp"
#include "platform/services/main_thread_queue.hpp"

namespace tolvaro {

void ReplayAdService::show(const std::string&, const AdReward&, ShowCallback onClosed) {
    waiting_.push_back(std::move(onClosed));
}

void ReplayAdService::advance() {
    // In a new generation reading restarts at the first event, and callbacks still waiting from
    // the old one are dropped unanswered.
    if (generation_ != session_.generation()) {
        generation_ = session_.generation();
        nextEvent_ = 0;
        waiting_.clear();
    }
    const auto& events = session_.replayed().events;
    while (!waiting_.empty()) {
        while (nextEvent_ < events.size() && events[nextEvent_].kind != SessionEvent::Kind::Answer)
            ++nextEvent_;
        // No answer left: the recorded run never got one, nor does this.
        if (nextEvent_ >= events.size() || events[nextEvent_].frame > session_.frame()) return;
        // An answer recorded at frame 120 stays back at 119 and is used up at 120.
        const auto result = static_cast<AdResult>(events[nextEvent_++].value);
        queue_.post([done = std::move(waiting_.front()), result] {
            if (done) done(result);
        });
        waiting_.pop_front();
    }
}

}  // namespace tolvaro
