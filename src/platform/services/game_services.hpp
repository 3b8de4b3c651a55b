#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/services/events_client.hpp"
#include "platform/services/leaderboard_entry.hpp"

namespace tolvaro {

/// The player's account with the game services: sign-in, leaderboards, achievements, events.
/// Every callback runs later from Services::poll on the main thread, never from inside the call.
class GameServices {
  public:
    using DoneCallback = std::function<void(bool success)>;
    using ScoresCallback = std::function<void(const std::vector<LeaderboardEntry>& entries)>;

    virtual ~GameServices() = default;

    /// Makes these services the platform's social provider; call once at start.
    virtual void activate() = 0;
    /// Signs the local user in (or confirms a sign-in already made).
    virtual void authenticate(DoneCallback onDone) = 0;
    virtual bool isAuthenticated() const = 0;
    virtual std::string localUserId() const = 0;
    /// The board's entries, best first; empty when it cannot be loaded.
    virtual void loadScores(const std::string& leaderboardId, ScoresCallback onLoaded) = 0;
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId,
                             DoneCallback onDone) = 0;
    /// Progress in percent (0 to 100); 100 unlocks the achievement.
    virtual void reportProgress(const std::string& achievementId, double progress,
                                DoneCallback onDone) = 0;
    /// The events client, or null when this platform has none.
    virtual EventsClient* events() = 0;
    virtual void showLeaderboardUI(const std::string& leaderboardId) = 0;
    virtual void signOut() = 0;
};

}  // namespace tolvaro
