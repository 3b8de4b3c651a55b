/*
 * Keeps one record per touched object, fed by the collision begin and end callbacks, with a count
 * of open contacts and the time the last one ended. lastTouched() answers from these records,
 * while touches() asks the physics body directly; both answer no for a piece that has come off.
 */
#include "gameplay/figure_piece.hpp"

#include <algorithm>

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/hinge_joint_2d.hpp"
#include "platform/physics/rigid_body_2d.hpp"

namespace tolvaro {

double FigurePiece::now() const {
    return ctx().time().time;
}

bool FigurePiece::joined() const {
    // A limb comes off when its hinge is switched off; the body has none and never does.
    const auto* hinge = gameObject().getComponent<HingeJoint2D>();
    return !hinge || hinge->enabled();
}

void FigurePiece::onCollisionBegin2D(const Collision2D& collision) {
    if (!collision.other) return;
    const double t = now();
    // Old records are dropped only here, when a new contact begins, so lastTouched() has to check
    // the age again.
    std::erase_if(touches_, [t](const Touch& touch) {
        return touch.contacts == 0 && t - touch.endedAt > kMemorySeconds;
    });
    const std::uint64_t id = collision.other->id();
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [id](const Touch& touch) { return touch.object == id; });
    if (it == touches_.end()) {
        touches_.push_back({id, 1, t});
    } else {
        // One object can begin several contacts: after two begins and one end the count is 1, and
        // it still counts as touched.
        ++it->contacts;
    }
}

void FigurePiece::onCollisionEnd2D(const Collision2D& collision) {
    if (!collision.other) return;
    const std::uint64_t id = collision.other->id();
    for (Touch& touch : touches_) {
        // An end with no counted begin is skipped, so the count never falls below zero.
        if (touch.object != id || touch.contacts == 0) continue;
        --touch.contacts;
        touch.endedAt = now();
    }
}

std::optional<double> FigurePiece::lastTouched(std::uint64_t object) const {
    if (!joined()) return std::nullopt;
    for (const Touch& touch : touches_) {
        if (touch.object != object) continue;
        if (touch.contacts > 0) return now();
        if (now() - touch.endedAt <= kMemorySeconds) return touch.endedAt;
    }
    return std::nullopt;
}

bool FigurePiece::touches(const GameObject& other) const {
    const auto* body = gameObject().getComponent<RigidBody2D>();
    return joined() && body && body->touches(other);
}

}  // namespace tolvaro
