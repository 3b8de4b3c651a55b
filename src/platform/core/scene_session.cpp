/*
 * Records a scene run as a seed plus outside events stamped with their frame, and feeds a stored
 * run back. A call to begin() opens a fresh record and uses up pending requests. Later notes pass
 * through add(), while takeReplayed() walks the replayed events with a cursor.
 */
#include "platform/core/scene_session.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"

namespace tolvaro {

void SceneSession::begin(const std::string& sceneName, std::uint64_t sequenceSeed) {
    // Worked out first, as it needs the previous run's name and seed, both overwritten below.
    const bool kept = keepSeed_ && sceneName == sceneName_;
    keepSeed_ = false;
    sceneName_ = sceneName;
    // A replay's seed wins over a requested one, then a kept one, then sequenceSeed.
    std::uint64_t seed = requestedSeed_.value_or(kept ? recording_.seed : sequenceSeed);
    requestedSeed_.reset();
    replaying_ = requestedReplay_.has_value();
    replayed_ = replaying_ ? std::move(*requestedReplay_) : Recording{};
    requestedReplay_.reset();
    if (replaying_) seed = replayed_.seed;
    recording_ = Recording{};
    recording_.seed = seed;
    frame_ = 0;
    ++generation_;
    nextReplayed_ = 0;
    complete_ = true;
}

void SceneSession::add(SessionEvent e) {
    if (!complete_) return;
    // At the limit the events are dropped and recording stays off until the next begin().
    if (recording_.events.size() >= kMaxEvents) {
        complete_ = false;
        recording_.events.clear();
        recording_.events.shrink_to_fit();
        return;
    }
    e.frame = frame_;
    recording_.events.push_back(e);
}

void SceneSession::notePress(const GameObject& target) {
    const std::string path = target.path();
    auto& targets = recording_.targets;
    auto it = std::find(targets.begin(), targets.end(), path);
    // For a new path this is the old size, the slot push_back then fills.
    const int index = static_cast<int>(it - targets.begin());
    if (it == targets.end()) targets.push_back(path);
    add({0, SessionEvent::Kind::Press, index, 0});
}

void SceneSession::noteRelease() {
    add({0, SessionEvent::Kind::Release, 0, 0});
}

void SceneSession::noteAnswer(int value) {
    add({0, SessionEvent::Kind::Answer, 0, value});
}

void SceneSession::notePause(bool paused) {
    add({0, paused ? SessionEvent::Kind::Pause : SessionEvent::Kind::Resume, 0, 0});
}

std::vector<SessionEvent> SceneSession::takeReplayed() {
    std::vector<SessionEvent> out;
    const auto& events = replayed_.events;
    // Relies on events being in frame order; overdue ones are handed out too.
    while (nextReplayed_ < events.size() && events[nextReplayed_].frame <= frame_)
        out.push_back(events[nextReplayed_++]);
    return out;
}

}  // namespace tolvaro
