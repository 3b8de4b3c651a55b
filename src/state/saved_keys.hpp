#pragma once

#include <string>

namespace tolvaro::SavedKeys {

// Keys of the preference store that hold integers.
inline constexpr const char* TotalCoinsCollected = "TotalCoinsCollected";
inline constexpr const char* HighScore = "HighScore";
inline constexpr const char* RateMyApp = "RateMyAppTolvaro";
inline constexpr const char* OfferWall = "OfferWall";
// The player's sound settings: 1 when the sound is off; the volume in steps of a tenth.
inline constexpr const char* SoundMuted = "SoundMuted";
inline constexpr const char* SoundVolume = "SoundVolume";

// Keys that hold text: the kept runs (RunHistory).
/// The code of the longest run played here.
inline constexpr const char* BestRun = "BestRun";
/// The code of the best run on the latest course of the day played.
inline constexpr const char* DailyBestRun = "DailyBestRun";
/// The best distance of each recent day's course.
inline constexpr const char* DailyBests = "DailyBests";
/// The ten longest runs: distance, day and figure.
inline constexpr const char* TopRuns = "TopRuns";

/// The owned flag of a character: its atlas path followed by "_unlocked".
inline std::string unlocked(const std::string& character) {
    return character + "_unlocked";
}

}  // namespace tolvaro::SavedKeys
