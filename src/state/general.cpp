#include "state/general.hpp"

#include "state/general_snapshot.hpp"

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
    GeneralSnapshot{}.restore();
}

}  // namespace tolvaro
