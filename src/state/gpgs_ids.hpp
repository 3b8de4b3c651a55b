/*
 * Holds the achievement, leaderboard and event identifiers as program-wide mutable strings, which
 * start with built-in values until the configuration is applied.
 */
#pragma once

#include <string>

namespace tolvaro {

class Config;

/// The game-service identifiers. Their values are per-game configuration ("gameServices.ids"),
/// read once at start-up.
struct GPGSIds {
    static inline std::string achievement_50_ft = "ach.distance.50";
    static inline std::string achievement_100_ft = "ach.distance.100";
    static inline std::string achievement_200_ft = "ach.distance.200";
    static inline std::string achievement_400_ft = "ach.distance.400";
    static inline std::string achievement_600_ft = "ach.distance.600";
    static inline std::string leaderboard_leaderboard = "board.distance";
    static inline std::string event_coins_collected = "event.coins.collected";
    static inline std::string event_coins_used = "event.coins.used";

    // Assigns the shared strings in place, so a copy of an identifier taken before this call keeps
    // the earlier value.
    static void configure(const Config& config);
};

}  // namespace tolvaro
