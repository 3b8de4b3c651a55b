#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// A touchable button of the menu or the play scene; what it does follows from the exact name
/// of its object: play again, the store page, sharing, the leaderboard, the character scene.
class ButtonsScript final : public ComponentOf<ButtonsScript> {
  public:
    std::string subject = "Tolvaro: Quindalar";
    /// Set when the component wakes: it carries the store page address from the settings.
    std::string body;

    static void describe(FieldSet<ButtonsScript>& f) {
        f.field("subject", &ButtonsScript::subject).field("body", &ButtonsScript::body);
    }

    void awake() override;
    /// A button whose service has nowhere to go (no store page, no share endpoint in the
    /// settings) takes itself away.
    void start() override;
    void onPointerDown() override;
    bool invokeOperation(std::string_view name, const OperationArg& arg) override;

    /// Ends the play-again slide: a short run restarts in place, a long one reloads the level.
    void restartGame();
    /// Physics back on for the six ragdoll pieces and the game running.
    void restartGravity();
    /// Shares the game's text through the device's share sheet; at a game over the text also
    /// carries the run, as a link or a command anyone can watch it with.
    void shareText();
    /// The answer of a native yes/no dialog.
    void OnDialogClose(const std::string& result);

    /// The share text around the store page address.
    static std::string shareBody(const std::string& storePageUrl);
    /// Whether the button of this name leads somewhere with these settings.
    bool leadsSomewhere() const;
    /// True for a device model that names the other store's devices, in any case.
    static bool isAmazonDevice(const std::string& model);

  private:
    void playAgain();
    std::string storePage() const;
    /// The lines that carry the run just ended ("" before any or while a run is on).
    std::string sharedRun() const;
};

}  // namespace tolvaro
