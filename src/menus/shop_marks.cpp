/*
 * Marks one shop place as worn, owned or too dear, and answers a tap that cannot pay. start() sets
 * the marks once from the first UnlockScript piece below it, so they don't follow later changes. A
 * piece finds its place through of() and calls refuse(), which only sets two timers and the note;
 * update() then runs the shake and clears the note.
 */
#include "menus/shop_marks.hpp"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "menus/unlock_script.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/io/preference_store.hpp"
#include "platform/render/text_label.hpp"
#include "state/general.hpp"
#include "state/saved_keys.hpp"

namespace tolvaro {

namespace {
// Splits 0xRRGGBB into channels from 0 to 1, fully opaque: 0xfee761 gives 254, 231 and 97, or
// about 0.996, 0.906 and 0.380.
constexpr Color rgb(std::uint32_t hex) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            1};
}
constexpr Color kWorn = rgb(0xfee761);
constexpr Color kOwned = rgb(0xc0cbdc);
constexpr Color kTooDear = rgb(0xe43b44);
// The shake: this many reference units at first, dying away, its side turning this often.
constexpr float kShakeUnits = 5;
constexpr double kShakeTurn = 0.04;

TextLabel* labelOf(GameObject& parent, const char* name) {
    GameObject* o = parent.findChild(name);
    return o ? o->getComponent<TextLabel>() : nullptr;
}
}  // namespace

UnlockScript* ShopMarks::character() const {
    std::vector<UnlockScript*> pieces;
    gameObject().getComponentsInChildren(pieces, true);
    return pieces.empty() ? nullptr : pieces.front();
}

// The first piece's parent stands for the whole figure, so moving it carries along all the pieces
// under it.
GameObject* ShopMarks::figure() const {
    UnlockScript* piece = character();
    return piece ? piece->gameObject().parent() : nullptr;
}

// The search begins at the piece's parent and climbs, so the nearest marks win; null means the
// piece stands in no shop place.
ShopMarks* ShopMarks::of(GameObject& piece) {
    for (GameObject* o = piece.parent(); o; o = o->parent())
        if (auto* marks = o->getComponent<ShopMarks>()) return marks;
    return nullptr;
}

void ShopMarks::start() {
    UnlockScript* piece = character();
    if (!piece) return;
    // The resting x is taken once, before any shake. update() sets the figure from it and not from
    // the current x, so repeated shakes cannot make it drift.
    if (GameObject* f = figure()) restX_ = f->localPosition().x;
    const bool worn = piece->SkinCharacter == General::ActualCharacter;
    // A price of 0 counts as owned by itself, so the mark does not depend on whether the piece's
    // own start() has stored the unlock yet.
    const bool owned = piece->CoinsValue == 0 ||
                       ctx().prefs().getInt(SavedKeys::unlocked(piece->SkinCharacter)) == 1;
    if (GameObject* bright = gameObject().findChild("standWorn")) bright->setActive(worn);
    if (TextLabel* badge = labelOf(gameObject(), "badge")) {
        badge->text = worn ? "WORN" : owned ? "OWNED" : "";
        badge->color = worn ? kWorn : kOwned;
    }
    std::vector<TextLabel*> labels;
    gameObject().getComponentsInChildren(labels, true);
    for (TextLabel* label : labels) {
        if (label->gameObject().name() != "character_price") continue;
        // The mark takes the price's place; a free one has no price beside its coin.
        if (owned) {
            if (GameObject* coin = label->gameObject().findChild("coin"))
                coin->setLocalScale({0, 0, 0});
        } else if (General::TotalCoinsCollected < piece->CoinsValue) {
            label->color = kTooDear;
        }
    }
}

void ShopMarks::refuse(int missing) {
    // 0 starts the shake and -1 means none is running. A second tap during a shake restarts both
    // it and the note's time.
    shaking_ = 0;
    shortfallLeft_ = kShortfallSeconds;
    if (TextLabel* note = labelOf(gameObject(), "shortfall")) {
        note->text = "NEED " + std::to_string(missing) + " MORE";
        note->color = kTooDear;
    }
}

void ShopMarks::update() {
    const double dt = ctx().time().deltaTime;
    if (shortfallLeft_ > 0) {
        shortfallLeft_ -= dt;
        // Reached only in the frame where the time runs out, so the note is cleared once.
        if (shortfallLeft_ <= 0)
            if (TextLabel* note = labelOf(gameObject(), "shortfall")) note->text.clear();
    }
    if (shaking_ < 0) return;
    GameObject* f = figure();
    if (!f) return;
    shaking_ += dt;
    float offset = 0;
    if (shaking_ < kShakeSeconds) {
        // The swing shrinks in whole units and changes side every 0.04 seconds. At 0.06 seconds
        // 0.8 is left, giving 4 units, and turn 1 is odd, so the offset is -4; at 0.1 seconds it
        // is 3.33 rounded to 3, and turn 2 makes it +3.
        const float left = 1 - static_cast<float>(shaking_ / kShakeSeconds);
        const bool back = static_cast<int>(shaking_ / kShakeTurn) % 2 == 1;
        offset = std::round(kShakeUnits * left) * (back ? -1.0f : 1.0f);
    } else {
        // The offset is still 0 here, so this last write puts the figure back exactly at restX_.
        shaking_ = -1;
    }
    Vec3 p = f->localPosition();
    p.x = restX_ + offset;
    f->setLocalPosition(p);
}

}  // namespace tolvaro
