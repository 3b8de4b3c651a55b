/*
 * Logs each call as a line at once and sends results through the main-thread queue, so a test sees
 * the call before its answer. Answers are fixed when the call is made; later setters affect later
 * calls. Sign-in state changes when the queued answer runs, but signOut() changes it immediately.
 */
#include "platform/services/scripted_game_services.hpp"

#include <sstream>

#include "platform/services/main_thread_queue.hpp"

namespace tolvaro {

namespace {
// Stream formatting drops trailing zeros, so 50.0 is logged as "50" where std::to_string would
// give "50.000000".
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
}  // namespace

void ScriptedGameServices::answer(DoneCallback onDone, bool success) {
    if (!onDone) return;
    queue_.post([onDone = std::move(onDone), success] { onDone(success); });
}

void ScriptedGameServices::activate() {
    calls_.push_back("activate");
}

void ScriptedGameServices::authenticate(DoneCallback onDone) {
    calls_.push_back("authenticate");
    // Copied now, so setSignInAnswer can change before the queue runs without altering this
    // answer.
    const bool success = signInAnswer_;
    // Posted even without a callback, because the signed-in flag is set here too. The lambda holds
    // this, so the object must still exist when the queue runs.
    queue_.post([this, success, onDone = std::move(onDone)] {
        // A failed answer leaves an earlier sign-in in place.
        if (success) authenticated_ = true;
        if (onDone) onDone(success);
    });
}

void ScriptedGameServices::loadScores(const std::string& leaderboardId, ScoresCallback onLoaded) {
    calls_.push_back("loadScores " + leaderboardId);
    std::vector<LeaderboardEntry> entries;
    // Looked up with find, so asking for an unknown board adds no entry to the map.
    if (auto it = scores_.find(leaderboardId); it != scores_.end()) entries = it->second;
    if (!onLoaded) return;
    queue_.post(
        [onLoaded = std::move(onLoaded), entries = std::move(entries)] { onLoaded(entries); });
}

void ScriptedGameServices::reportScore(std::int64_t score, const std::string& leaderboardId,
                                       DoneCallback onDone) {
    calls_.push_back("reportScore " + leaderboardId + " " + std::to_string(score));
    answer(std::move(onDone), reportAnswer_);
}

void ScriptedGameServices::reportProgress(const std::string& achievementId, double progress,
                                          DoneCallback onDone) {
    calls_.push_back("reportProgress " + achievementId + " " + number(progress));
    answer(std::move(onDone), reportAnswer_);
}

EventsClient* ScriptedGameServices::events() {
    // The client is this same object, so increment() lines join the same call log in order.
    return eventsPresent_ ? this : nullptr;
}

void ScriptedGameServices::showLeaderboardUI(const std::string& leaderboardId) {
    calls_.push_back("showLeaderboardUI " + leaderboardId);
}

void ScriptedGameServices::signOut() {
    calls_.push_back("signOut");
    authenticated_ = false;
}

void ScriptedGameServices::increment(const std::string& eventId, std::uint32_t count) {
    calls_.push_back("increment " + eventId + " " + std::to_string(count));
}

void ScriptedGameServices::setScores(const std::string& leaderboardId,
                                     std::vector<LeaderboardEntry> entries) {
    scores_[leaderboardId] = std::move(entries);
}

}  // namespace tolvaro
