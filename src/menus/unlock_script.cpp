/*
 * Dresses one piece of a character figure and handles the touch that picks or buys that character.
 * start() chooses its work by the object's name, and the head also fills in the name and price. A
 * touch reads the stored unlock key: an owned character loads the play scene at once, while a
 * bought one is paid for and saved first and loads it after a short delay. Coins and the chosen
 * character are shared through General, which the other scenes' code reads too.
 */
#include "menus/unlock_script.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "menus/shop_marks.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/routine.hpp"
#include "platform/core/tween_system.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/render/text_label.hpp"
#include "platform/resources/resource_store.hpp"
#include "platform/services/services.hpp"
#include "state/character_skins.hpp"
#include "state/general.hpp"
#include "state/gpgs_ids.hpp"
#include "state/object_names.hpp"
#include "state/saved_keys.hpp"
#include "state/scene_names.hpp"

namespace tolvaro {

namespace {
// With a start position of 0, rfind can match only at the very beginning and does not search the
// rest of the string.
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
}  // namespace

bool UnlockScript::invokeOperation(std::string_view name, const OperationArg&) {
    if (name != "ChangeScene") return false;
    ChangeScene();
    return true;
}

void UnlockScript::ChangeScene() {
    ctx().loadScene(SceneNames::Main);
}

void UnlockScript::fillLabels() {
    std::vector<TextLabel*> labels;
    gameObject().getComponentsInChildren(labels, false);
    for (TextLabel* label : labels) {
        GameObject& o = label->gameObject();
        if (o.name() == "character_name") {
            label->text = NickNameCharacter;
        } else if (o.name() == "character_price") {
            const std::string key = SavedKeys::unlocked(SkinCharacter);
            // A free character is stored as unlocked, so a touch takes the owned path and not a
            // purchase at price 0.
            if (CoinsValue == 0) {
                ctx().prefs().setInt(key, 1);  // saved with the next save, by design
                label->text = "";
            } else if (ctx().prefs().getInt(key) == 1) {
                // Scaling the coin to zero hides it while its object stays active.
                if (GameObject* coin = o.findChild("coin")) coin->setLocalScale({0, 0, 0});
            } else {
                label->text = std::to_string(CoinsValue);
            }
        }
    }
}

void UnlockScript::start() {
    Context& c = ctx();
    General::HoldToStart = true;
    const std::string path = CharacterSkins::figureTexturePath(gameObject(), SkinCharacter);
    const TextureRef texture = c.resources().texture(path);
    // The name's beginning tells the pieces apart. Only the head looks for labels beneath it, so
    // the other pieces do not write them again.
    const std::string& name = gameObject().name();
    if (startsWith(name, "Head")) {
        fillLabels();
        CharacterSkins::dressFigurePiece(gameObject(), texture);
    } else if (startsWith(name, "Body")) {
        CharacterSkins::dressFigurePiece(gameObject(), texture);
        // The body swells by 0.1 in x and y over 2 seconds and back again without end, as if
        // breathing.
        TweenParams breathe;
        breathe.x = 0.1f;
        breathe.y = 0.1f;
        breathe.time = 2;
        breathe.ease = "linear";
        breathe.loopType = "pingPong";
        c.tweens().scaleAdd(gameObject(), breathe);
    } else if (startsWith(name, "Arm") || startsWith(name, "Leg")) {
        CharacterSkins::dressFigurePiece(gameObject(), texture);
    } else if (name == ObjectNames::TextGameCoins) {
        if (auto* label = gameObject().getComponent<TextLabel>())
            label->text = std::to_string(General::TotalCoinsCollected);
    }
}

void UnlockScript::onPointerDown() {
    Context& c = ctx();
    // On the title a figure is only for show, so touches there are ignored.
    if (c.activeSceneName() == SceneNames::Intro) return;
    const std::string key = SavedKeys::unlocked(SkinCharacter);
    if (c.prefs().getInt(key) == 1) {
        General::ActualCharacter = SkinCharacter;
        General::StartingGame = true;
        c.loadScene(SceneNames::Main);
        return;
    }
    // Nothing has been changed yet, so a refused touch costs nothing. With 6 coins and a price of
    // 10, the marks are told 4.
    if (General::TotalCoinsCollected < CoinsValue) {
        // Not enough coins: the shop says how many are missing.
        if (ShopMarks* marks = ShopMarks::of(gameObject()))
            marks->refuse(saturatingSub(CoinsValue, General::TotalCoinsCollected));
        return;
    }
    // The lowered total and the unlock go into the same save, so that the payment and the
    // character are stored together.
    General::TotalCoinsCollected = saturatingSub(General::TotalCoinsCollected, CoinsValue);
    c.prefs().setInt(key, 1);
    c.prefs().setInt(SavedKeys::TotalCoinsCollected, General::TotalCoinsCollected);
    c.prefs().save();
    General::ActualCharacter = SkinCharacter;
    General::StartingGame = true;
    // The count sent is held within 0 to 65535, so a price of 70000 is counted as 65535. Without
    // services the purchase still goes through.
    if (c.servicesPtr) {
        if (EventsClient* events = c.services().gameServices().events())
            events->increment(GPGSIds::event_coins_used,
                              static_cast<std::uint32_t>(std::clamp(CoinsValue, 0, 65535)));
    }
    // The body's breathing tween would go on changing the scale, so it is stopped before the
    // touched piece is enlarged.
    c.tweens().stop(gameObject());
    gameObject().setLocalScale({1.3f, 1.6f, 2});
    // The half second lets the enlarged piece be seen. The call comes back by name through
    // invokeOperation(), so the string must match there. A further touch meanwhile finds the key
    // set and loads the scene without paying again.
    c.scheduler().callLater(gameObject(), "ChangeScene", 0.5);
}

}  // namespace tolvaro
