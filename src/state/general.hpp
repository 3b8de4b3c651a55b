#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "platform/core/value.hpp"

namespace tolvaro {

/// The session record every component shares. It takes its defaults once, at start-up, and
/// lives until the program ends: scene loads keep it.
struct General {
    static inline int HighScore = 0;
    static inline bool GameOver = false;
    static inline int LastScore = 0;
    static inline int CurrentCoinsCollected = 0;
    static inline int TotalCoinsCollected = 0;
    static inline std::string ActualCharacter = "misc/character_cool";
    static inline std::string CharacterDaemon = "music/character_heavymetal";
    static inline bool StartingGame = true;
    static inline int Lives = 3;
    static inline bool Shaking = false;
    static inline float ShakeIntensity = 0;
    static inline Vec3 OriginalPos{0, 0, 0};
    static inline Quat OriginalRot{0, 0, 0, 0};
    static inline bool HoldToStart = true;
    static inline int CurrentDistance = 0;
    static inline bool ExtraLive = true;

    /// Every field by its own name, for state dumps.
    static Value toValue();
    /// Back to the start-up values: only for tests and tools that run several sessions in one
    /// process; the game itself never resets the record as a whole.
    static void restoreDefaults();
};

}  // namespace tolvaro
