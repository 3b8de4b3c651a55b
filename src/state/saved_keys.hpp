#pragma once

#include <string>

namespace tolvaro::SavedKeys {

// Keys of the preference store; all hold integers.
inline constexpr const char* TotalCoinsCollected = "TotalCoinsCollected";
inline constexpr const char* HighScore = "HighScore";
inline constexpr const char* RateMyApp = "RateMyAppTolvaro";
inline constexpr const char* OfferWall = "OfferWall";

/// The owned flag of a character: its atlas path followed by "_unlocked".
inline std::string unlocked(const std::string& character) {
    return character + "_unlocked";
}

}  // namespace tolvaro::SavedKeys
