#pragma once

#include <string>

#include "platform/core/math.hpp"
#include "state/character_catalogue.hpp"

namespace tolvaro {

/// Every field of the session record `General` as a value: the record's start-up values (a
/// default snapshot), what a run started from, and what a second run in the same program (a
/// ghost's replay) swaps in around its own frames.
struct GeneralSnapshot {
    int HighScore = 0;
    bool GameOver = false;
    int LastScore = 0;
    int CurrentCoinsCollected = 0;
    int TotalCoinsCollected = 0;
    std::string ActualCharacter{CharacterCatalogue::DefaultCharacter};
    std::string CharacterDaemon{CharacterCatalogue::DefaultCommentator};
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

    /// The one list of the fields: calls fn(name, the field of each record...) for every field,
    /// in order. A record is a snapshot or `General` (whose static fields an instance reaches
    /// the same way).
    template <class Fn, class... Records>
    static void forEachField(Fn&& fn, Records&... records) {
        fn("HighScore", records.HighScore...);
        fn("GameOver", records.GameOver...);
        fn("LastScore", records.LastScore...);
        fn("CurrentCoinsCollected", records.CurrentCoinsCollected...);
        fn("TotalCoinsCollected", records.TotalCoinsCollected...);
        fn("ActualCharacter", records.ActualCharacter...);
        fn("CharacterDaemon", records.CharacterDaemon...);
        fn("StartingGame", records.StartingGame...);
        fn("Lives", records.Lives...);
        fn("Shaking", records.Shaking...);
        fn("ShakeIntensity", records.ShakeIntensity...);
        fn("OriginalPos", records.OriginalPos...);
        fn("OriginalRot", records.OriginalRot...);
        fn("HoldToStart", records.HoldToStart...);
        fn("CurrentDistance", records.CurrentDistance...);
        fn("ExtraLive", records.ExtraLive...);
    }

    bool operator==(const GeneralSnapshot&) const = default;
};

}  // namespace tolvaro
