#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/services/game_services.hpp"

namespace tolvaro {

class MainThreadQueue;

/// Game services for tests: answers as told and keeps every call as a line of text
/// ("reportScore board.distance 120"), in order.
class ScriptedGameServices final : public GameServices, public EventsClient {
  public:
    explicit ScriptedGameServices(MainThreadQueue& queue) : queue_(queue) {}

    void activate() override;
    void authenticate(DoneCallback onDone) override;
    bool isAuthenticated() const override { return authenticated_; }
    std::string localUserId() const override { return userId_; }
    void loadScores(const std::string& leaderboardId, ScoresCallback onLoaded) override;
    void reportScore(std::int64_t score, const std::string& leaderboardId,
                     DoneCallback onDone) override;
    void reportProgress(const std::string& achievementId, double progress,
                        DoneCallback onDone) override;
    EventsClient* events() override;
    void showLeaderboardUI(const std::string& leaderboardId) override;
    void signOut() override;

    void increment(const std::string& eventId, std::uint32_t count) override;

    /// What authenticate answers; a success also makes isAuthenticated() true.
    void setSignInAnswer(bool success) { signInAnswer_ = success; }
    void setAuthenticated(bool authenticated) { authenticated_ = authenticated; }
    /// What reportScore and reportProgress answer.
    void setReportAnswer(bool success) { reportAnswer_ = success; }
    void setEventsPresent(bool present) { eventsPresent_ = present; }
    void setLocalUserId(std::string id) { userId_ = std::move(id); }
    /// What loadScores answers for this board (unknown boards answer empty).
    void setScores(const std::string& leaderboardId, std::vector<LeaderboardEntry> entries);

    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

  private:
    void answer(DoneCallback onDone, bool success);

    MainThreadQueue& queue_;
    bool signInAnswer_ = true;
    bool authenticated_ = true;
    bool reportAnswer_ = true;
    bool eventsPresent_ = true;
    std::string userId_ = "scripted-player";
    std::map<std::string, std::vector<LeaderboardEntry>> scores_;
    std::vector<std::string> calls_;
};

}  // namespace tolvaro
