#pragma once

#include <string>

#include "platform/core/math.hpp"

namespace tolvaro {

/// Every field of the session record `General` as a value: what a run started from, and what
/// a second run in the same program (a ghost's replay) swaps in around its own frames.
struct GeneralSnapshot {
    int HighScore = 0;
    bool GameOver = false;
    int LastScore = 0;
    int CurrentCoinsCollected = 0;
    int TotalCoinsCollected = 0;
    std::string ActualCharacter = "misc/character_cool";
    std::string CharacterDaemon = "music/character_heavymetal";
    bool StartingGame = true;
    int Lives = 3;
    bool Shaking = false;
    float ShakeIntensity = 0;
    Vec3 OriginalPos{0, 0, 0};
    Quat OriginalRot{0, 0, 0, 0};
    bool HoldToStart = true;
    int CurrentDistance = 0;
    bool ExtraLive = true;

    /// What `General` holds now.
    static GeneralSnapshot capture();
    /// Writes every field back into `General`.
    void restore() const;

    bool operator==(const GeneralSnapshot&) const = default;
};

}  // namespace tolvaro
