#include "app/bot.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "state/general.hpp"
#include "state/object_names.hpp"

namespace tolvaro {

namespace {
// Hold at least this many frames so a press is never a flick.
constexpr std::int64_t kMinHoldFrames = 10;
// Let go for at least this many frames before grabbing again.
constexpr std::int64_t kMinFlyFrames = 4;
constexpr std::int64_t kMaxHoldFrames = 240;
// After tapping the revive, give its video this long to end before playing again instead.
constexpr std::int64_t kReviveWaitFrames = 1200;
// This long without headway means caught on something (a revive can put the player back right
// at what killed it): let go and fall for as long again before trying the rope once more.
constexpr std::int64_t kStuckFrames = 600;
constexpr float kHeadway = 0.5f;
// The player's root is the raised arm, a good two metres above the feet: below this height a
// rising figure has not yet left the floor's reach.
constexpr float kLowestLetGo = -2.0f;
constexpr float kClearLetGo = 1.0f;

// The revive button has popped up on the panel (it stays at zero scale while no video is ready).
bool reviveOffered(Engine& engine) {
    if (!General::ExtraLive) return false;
    GameObject* button = engine.scene().find(ObjectNames::ExtraLive);
    return button && button->localScale().x > 0.01f;
}
}  // namespace

void Bot::think(Engine& engine) {
    const std::int64_t frame = engine.clock().frameCount + 1;  // the frame about to run
    GameObject* player = engine.scene().find(ObjectNames::Player);
    if (!player) {
        havePosition_ = false;
        return;
    }
    const Vec3 p = player->position();
    const Vec3 v = havePosition_ ? (p - lastPosition_) * 60.0f : Vec3{};
    lastPosition_ = p;
    havePosition_ = true;

    auto press = [&] {
        engine.inject({InputEvent::Type::PointerDown, kPressPoint, {}});
        holding_ = true;
        heldSince_ = frame;
    };
    auto release = [&] {
        engine.inject({InputEvent::Type::PointerUp, {}, {}});
        holding_ = false;
        releasedAt_ = frame;
    };

    GameObject* panel = engine.scene().find(ObjectNames::GameOverPanel);
    const float panelY = panel ? panel->localPosition().y : 500.0f;
    const bool panelShown = std::fabs(panelY) < 1;
    const bool panelMoving = !panelShown && panelY < 499;
    if (panelShown || panelMoving || General::HoldToStart || p.x > bestX_ + kHeadway) {
        bestX_ = p.x;
        progressAt_ = frame;
    }
    if (panelShown || panelMoving || (General::GameOver && !General::HoldToStart)) {
        if (holding_) release();
        if (!panelShown) {
            reviveTapped_ = false;
            return;
        }
        // A revive on offer is taken once per panel; its video runs before the panel leaves.
        if (!reviveTapped_ && frame - clickedAt_ > 60 && reviveOffered(engine)) {
            engine.inject({InputEvent::Type::ClickObject, {}, ObjectNames::ExtraLive});
            clickedAt_ = frame;
            reviveTapped_ = true;
            ++revivesTapped_;
            return;
        }
        // The button hides when its video ends; a revive takes the panel away at once.
        if (reviveTapped_ && reviveOffered(engine) && frame - clickedAt_ < kReviveWaitFrames)
            return;
        // Play again from the panel, no faster than a player would.
        if (frame - clickedAt_ > 60) {
            engine.inject({InputEvent::Type::ClickObject, {}, "textStart"});
            clickedAt_ = frame;
        }
        return;
    }
    if (General::HoldToStart) {
        if (holding_) {
            release();
        } else if (frame - releasedAt_ >= kMinFlyFrames) {
            press();
        }
        return;
    }
    if (frame - progressAt_ > kStuckFrames) {
        if (holding_) release();
        if (frame - progressAt_ > 2 * kStuckFrames) progressAt_ = frame;
        return;
    }
    if (holding_) {
        const bool heldLongEnough = frame - heldSince_ >= kMinHoldFrames;
        // Near the top of the forward swing: rising and moving forward, or the rope almost
        // overhead and short. Not while still low: pulled along the floor, the figure starts to
        // rise long before it is clear of the spikes, and letting go there drops it back.
        // Making no headway (up against a pillar), it holds on until well clear of the top.
        const bool struggling = frame - progressAt_ > kStuckFrames / 4;
        const float lowestLetGo = struggling ? kClearLetGo : kLowestLetGo;
        const bool rising = p.y > lowestLetGo && v.y > 0.5f && v.x > 2.0f && v.y > 0.55f * v.x;
        const bool high = p.y > 2.5f && v.x > 1.0f;
        // A hold that never finds its moment (caught on something) is let go in the end.
        const bool tooLong = frame - heldSince_ > kMaxHoldFrames;
        if ((heldLongEnough && (rising || high)) || tooLong) release();
        return;
    }
    if (frame - releasedAt_ < kMinFlyFrames) return;
    // Grab again once falling, or at once when the floor comes close.
    if (v.y < -1.0f || p.y < -1.5f) press();
}

}  // namespace tolvaro
