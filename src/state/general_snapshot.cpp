#include "state/general_snapshot.hpp"

#include "state/general.hpp"

namespace tolvaro {

GeneralSnapshot GeneralSnapshot::capture() {
    GeneralSnapshot s;
    s.HighScore = General::HighScore;
    s.GameOver = General::GameOver;
    s.LastScore = General::LastScore;
    s.CurrentCoinsCollected = General::CurrentCoinsCollected;
    s.TotalCoinsCollected = General::TotalCoinsCollected;
    s.ActualCharacter = General::ActualCharacter;
    s.CharacterDaemon = General::CharacterDaemon;
    s.StartingGame = General::StartingGame;
    s.Lives = General::Lives;
    s.Shaking = General::Shaking;
    s.ShakeIntensity = General::ShakeIntensity;
    s.OriginalPos = General::OriginalPos;
    s.OriginalRot = General::OriginalRot;
    s.HoldToStart = General::HoldToStart;
    s.CurrentDistance = General::CurrentDistance;
    s.ExtraLive = General::ExtraLive;
    return s;
}

void GeneralSnapshot::restore() const {
    General::HighScore = HighScore;
    General::GameOver = GameOver;
    General::LastScore = LastScore;
    General::CurrentCoinsCollected = CurrentCoinsCollected;
    General::TotalCoinsCollected = TotalCoinsCollected;
    General::ActualCharacter = ActualCharacter;
    General::CharacterDaemon = CharacterDaemon;
    General::StartingGame = StartingGame;
    General::Lives = Lives;
    General::Shaking = Shaking;
    General::ShakeIntensity = ShakeIntensity;
    General::OriginalPos = OriginalPos;
    General::OriginalRot = OriginalRot;
    General::HoldToStart = HoldToStart;
    General::CurrentDistance = CurrentDistance;
    General::ExtraLive = ExtraLive;
}

}  // namespace tolvaro
