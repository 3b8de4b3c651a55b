#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "platform/core/value.hpp"
#include "state/general_snapshot.hpp"

namespace tolvaro {

/// The session record every component shares. It takes its defaults once, at start-up, and
/// lives until the program ends: scene loads keep it.
struct General {
  private:
    // The start-up values, written once in GeneralSnapshot; initialised before the fields
    // below, which it precedes.
    static inline const GeneralSnapshot kStart{};

  public:
    static inline int HighScore = kStart.HighScore;
    static inline bool GameOver = kStart.GameOver;
    static inline int LastScore = kStart.LastScore;
    static inline int CurrentCoinsCollected = kStart.CurrentCoinsCollected;
    static inline int TotalCoinsCollected = kStart.TotalCoinsCollected;
    static inline std::string ActualCharacter = kStart.ActualCharacter;
    static inline std::string CharacterDaemon = kStart.CharacterDaemon;
    static inline bool StartingGame = kStart.StartingGame;
    static inline int Lives = kStart.Lives;
    static inline bool Shaking = kStart.Shaking;
    static inline float ShakeIntensity = kStart.ShakeIntensity;
    static inline Vec3 OriginalPos = kStart.OriginalPos;
    static inline Quat OriginalRot = kStart.OriginalRot;
    static inline bool HoldToStart = kStart.HoldToStart;
    static inline int CurrentDistance = kStart.CurrentDistance;
    static inline bool ExtraLive = kStart.ExtraLive;

    /// Every field by its own name, for state dumps.
    static Value toValue();
    /// Back to the start-up values: only for tests and tools that run several sessions in one
    /// process; the game itself never resets the record as a whole.
    static void restoreDefaults();
};

}  // namespace tolvaro
