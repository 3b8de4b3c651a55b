/*
 * Shows a blinking sign near the top of the view, over the place where a falling rock will come
 * into sight. warn copies a template object and arms the copy with the rock and its fall; update
 * then places and blinks it. The sign destroys itself once the rock shows, is gone or has run out
 * its fall time.
 */
#include "gameplay/asteroid_warning.hpp"

#include <algorithm>
#include <cmath>

#include "gameplay/game_sound.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/canvas.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"

namespace tolvaro {

namespace {

// How far the lowest drawn pixel of the rock lies below its position, in its parent's units.
float lowestPoint(const GameObject& rock) {
    const auto* sprite = rock.getComponent<SpriteRenderer>();
    if (!sprite) return 0;
    return sprite->pivot.y * sprite->worldSize().y * std::fabs(rock.localScale().y);
}

}  // namespace

// The share of the fall at which the rock's lowest pixel reaches top: from 10 to -10 with lowest 1
// and top 5 it is (10 - 1 - 5) / 20 = 0.2. A path that does not descend gives 0.
float AsteroidWarning::entryFraction(const Fall& fall, float top, float lowest) {
    const float drop = fall.from.y - fall.to.y;
    if (drop <= 0) return 0;
    return std::clamp((fall.from.y - lowest - top) / drop, 0.0f, 1.0f);
}

void AsteroidWarning::warn(Context& c, GameObject& rock, const Fall& fall, bool withSound) {
    GameObject* tmpl = findNamed(c, ObjectNames::AsteroidWarning);
    if (!tmpl) return;
    GameObject& sign =
        c.scene().instantiate(*tmpl, tmpl->position(), tmpl->rotation(), tmpl->parent());
    auto* warning = sign.getComponent<AsteroidWarning>();
    if (!warning) return;
    // Until this is set update returns at once, so an unarmed template is neither moved nor
    // destroyed.
    warning->armed_ = true;
    warning->rock_.reset(rock.weak_from_this().lock());
    warning->fall_ = fall;
    warning->droppedAt_ = c.time().time;
    // Run now, so the sign is in place before the sound takes its position.
    warning->update();
    if (withSound) playOneShot(c, warning->sound, sign.position(), 1.0f);
}

void AsteroidWarning::update() {
    if (!armed_) return;
    Context& c = ctx();
    GameObject& self = gameObject();
    GameObject* rock = rock_.get();
    const Camera* camera = Camera::main(c.scene());
    const Canvas* canvas = Canvas::of(self);
    const double elapsed = c.time().time - droppedAt_;
    if (!rock || !camera || !canvas || elapsed > fall_.delay + fall_.duration) {
        c.scene().destroy(self);
        return;
    }
    // The view's edges in canvas units: the canvas keeps its reference size inside the view,
    // so on a tall or a wide screen they lie beyond the reference rectangle.
    const float perUnit = canvas->unitsPerReference();
    const float top = camera->viewHalfHeight() / perUnit;
    const float side = camera->halfWidth() / perUnit;
    const float lowest = lowestPoint(*rock);
    const float shownBelow = top - hiddenBand;
    if (rock->localPosition().y - lowest < shownBelow) {
        c.scene().destroy(self);
        return;
    }
    const float u = entryFraction(fall_, shownBelow, lowest);
    const float x = fall_.from.x + (fall_.to.x - fall_.from.x) * u;
    // Never below zero, as std::clamp needs its lower bound no higher than its upper.
    const float reach = std::max(0.0f, side - sideMargin);
    self.setLocalPosition({std::clamp(x, -reach, reach), top - belowTop, 0});
    // Two thirds of each cycle are lit: blinkSeconds 0.2 gives 0.2 s on, 0.1 s off.
    const double phase = std::fmod(elapsed, 1.5 * blinkSeconds);
    if (auto* sprite = self.getComponent<SpriteRenderer>())
        sprite->color.a = phase < blinkSeconds ? 1.0f : 0.0f;
}

}  // namespace tolvaro
