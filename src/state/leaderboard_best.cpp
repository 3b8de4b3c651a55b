/*
 * Fetches leaderboard entries from the game service and copies the local player's score into the
 * shared session record.
 */
#include "state/leaderboard_best.hpp"

#include "platform/core/context.hpp"
#include "platform/services/services.hpp"
#include "state/decimal.hpp"
#include "state/general.hpp"
#include "state/gpgs_ids.hpp"

namespace tolvaro {

void LeaderboardBest::loadLocalBest(Context& ctx) {
    if (!ctx.servicesPtr) return;
    GameServices& games = ctx.services().gameServices();
    if (!games.isAuthenticated()) return;
    // The callback keeps this pointer, so the service has to live until the scores arrive.
    GameServices* service = &games;
    games.loadScores(GPGSIds::leaderboard_leaderboard,
                     [service](const std::vector<LeaderboardEntry>& entries) {
                         const std::string me = service->localUserId();
                         // The loop does not stop at a match: with several entries of the player,
                         // the last readable one stays.
                         for (const auto& entry : entries) {
                             if (entry.userId != me) continue;
                             if (auto v = parseInt16(entry.formattedValue))
                                 General::HighScore = static_cast<int>(*v);
                         }
                     });
}

}  // namespace tolvaro
