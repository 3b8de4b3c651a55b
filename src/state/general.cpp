#include "state/general.hpp"

namespace tolvaro {

Value General::toValue() {
    Value v = Value::Object{};
    v.set("HighScore", HighScore);
    v.set("GameOver", GameOver);
    v.set("LastScore", LastScore);
    v.set("CurrentCoinsCollected", CurrentCoinsCollected);
    v.set("TotalCoinsCollected", TotalCoinsCollected);
    v.set("ActualCharacter", ActualCharacter);
    v.set("CharacterDaemon", CharacterDaemon);
    v.set("StartingGame", StartingGame);
    v.set("Lives", Lives);
    v.set("Shaking", Shaking);
    v.set("ShakeIntensity", ShakeIntensity);
    v.set("OriginalPos", Value::Array{OriginalPos.x, OriginalPos.y, OriginalPos.z});
    v.set("OriginalRot", Value::Array{OriginalRot.x, OriginalRot.y, OriginalRot.z, OriginalRot.w});
    v.set("HoldToStart", HoldToStart);
    v.set("CurrentDistance", CurrentDistance);
    v.set("ExtraLive", ExtraLive);
    return v;
}

void General::restoreDefaults() {
    HighScore = 0;
    GameOver = false;
    LastScore = 0;
    CurrentCoinsCollected = 0;
    TotalCoinsCollected = 0;
    ActualCharacter = "misc/character_cool";
    CharacterDaemon = "music/character_heavymetal";
    StartingGame = true;
    Lives = 3;
    Shaking = false;
    ShakeIntensity = 0;
    OriginalPos = {0, 0, 0};
    OriginalRot = {0, 0, 0, 0};
    HoldToStart = true;
    CurrentDistance = 0;
    ExtraLive = true;
}

}  // namespace tolvaro
