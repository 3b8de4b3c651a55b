#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// Prepares the menu scene (the title and the seven figures drop in, the commentator is drawn)
/// and the play scene (saved balance and best, the frozen start pose, the rate prompt), and in
/// both signs the player in and dresses the ragdoll's per-piece textures.
class MainScript final : public ComponentOf<MainScript> {
  public:
    /// The preference key of the rate prompt's flag.
    std::string key = "RateMyAppTolvaro";

    static void describe(FieldSet<MainScript>& f) { f.field("key", &MainScript::key); }

    void awake() override;
    void start() override;
    bool invokeOperation(std::string_view name, const OperationArg& arg) override;

    void startAnimation(const std::string& Name);
    /// Signs in and takes the player's best from the leaderboard.
    void LogIn();
    void OnShowLeaderBoard();
    void OnLogOut();
    /// A native dialog's result: YES 0, NO 1, RATED 2, REMIND 3, DECLINED 4, CLOSED 5.
    void OnRatePopUpClose(int result);

    /// The seven figures with their drop-in and drop-out delays, in tween order.
    struct Figure {
        const char* name;
        float dropIn;
        float dropOut;
    };
    static const Figure kFigures[7];

  private:
    void startPlayScene();
    void startMenuScene();
    void ratePrompt();
    void moveY(const char* object, float y, float time, float delay, const char* animate);
};

}  // namespace tolvaro
