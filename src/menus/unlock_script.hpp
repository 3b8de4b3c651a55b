#pragma once

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// A piece of a character figure (head, body, arm, leg) or the coin label of the character
/// scene: dresses itself in its character's atlas, shows the name and price, and on a touch
/// selects the character or buys it with coins.
class UnlockScript final : public ComponentOf<UnlockScript> {
  public:
    std::string SkinCharacter = "none";
    std::string NickNameCharacter;
    int CoinsValue = 10;

    static void describe(FieldSet<UnlockScript>& f) {
        f.field("SkinCharacter", &UnlockScript::SkinCharacter)
            .field("NickNameCharacter", &UnlockScript::NickNameCharacter)
            .field("CoinsValue", &UnlockScript::CoinsValue);
    }

    void start() override;
    void onPointerDown() override;
    bool invokeOperation(std::string_view name, const OperationArg& arg) override;

    /// Loads the play scene.
    void ChangeScene();

  private:
    void fillLabels();
};

}  // namespace tolvaro
