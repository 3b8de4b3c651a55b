/*
 * Overwrites the built-in game-service identifiers with those found in the configuration, one key
 * per field.
 */
#include "state/gpgs_ids.hpp"

#include "platform/io/config.hpp"

namespace tolvaro {

void GPGSIds::configure(const Config& config) {
    // The field's present value goes in as the fallback, so a repeated call starts from what the
    // last one left.
    auto read = [&](const char* name, std::string& field) {
        field = config.string(std::string("gameServices.ids.") + name, field);
    };
    read("achievement_50_ft", achievement_50_ft);
    read("achievement_100_ft", achievement_100_ft);
    read("achievement_200_ft", achievement_200_ft);
    read("achievement_400_ft", achievement_400_ft);
    read("achievement_600_ft", achievement_600_ft);
    read("leaderboard_leaderboard", leaderboard_leaderboard);
    read("event_coins_collected", event_coins_collected);
    read("event_coins_used", event_coins_used);
}

}  // namespace tolvaro
