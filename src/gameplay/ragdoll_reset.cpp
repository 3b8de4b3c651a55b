/*
 * Restores the figure in place, without loading the scene again: hearts and injury particles
 * first, then the head, the level and the limbs, then the session record, and last the rigid
 * bodies, which stay unsimulated until other code switches them on. A missing required object ends
 * the reset there, so a failure among the pieces leaves General::Lives and General::HoldToStart as
 * they were.
 */
#include "gameplay/ragdoll_reset.hpp"

#include "gameplay/ragdoll.hpp"
#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/rigid_body_2d.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "state/general.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"

namespace tolvaro {

void RagdollReset::resetRagdoll(Context& c, float headX) {
    for (const char* name : {"hearts_1", "hearts_2", "hearts_3"}) {
        auto* sprite = findNamedComponent<SpriteRenderer>(c, name);
        if (!sprite) return;
        sprite->color = Color::white();
    }
    auto* injure = findNamedComponent<ParticleSystem>(c, ObjectNames::ParticleInjure);
    if (!injure) return;
    injure->setEmissionRate(0);

    GameObject* head = findNamed(c, ObjectNames::Head);
    if (!head) return;
    head->setPosition({headX, 2, 0});
    // The head carries the whole figure: left turned, it would hang the next run sideways.
    head->setRotation(Quat::identity());
    GameObject* level = findNamed(c, ObjectNames::Karnwell);
    if (!level) return;
    level->setPosition({-45.7f, -4.8f, 0});
    // The hit effect may well be absent, so not finding it doesn't end the reset as the other
    // lookups do.
    if (GameObject* hit = c.scene().find(ObjectNames::ParticleHitClone)) c.scene().destroy(*hit);

    if (!Ragdoll::reattachLimbs(c)) return;
    // The head is left out because its world rotation was already set above; these rotations are
    // relative to each piece's parent.
    for (const char* name : {ObjectNames::Leg1, ObjectNames::Leg2, ObjectNames::Arm2,
                             ObjectNames::Body, ObjectNames::Player}) {
        GameObject* piece = findNamed(c, name);
        if (!piece) return;
        piece->setLocalRotation(Quat::identity());
    }
    General::Lives = 3;
    General::HoldToStart = true;
    GameObject* hand = findNamed(c, ObjectNames::Hand);
    if (!hand) return;
    hand->setLocalScale({30, 30, 30});
    for (const char* name : {ObjectNames::Head, ObjectNames::Leg1, ObjectNames::Leg2,
                             ObjectNames::Arm2, ObjectNames::Body, ObjectNames::Player}) {
        auto* body = findNamedComponent<RigidBody2D>(c, name);
        if (!body) return;
        // Both velocities are cleared so that no motion from the last run is left when simulation
        // is switched on again.
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
        body->setSimulated(false);
    }
}

}  // namespace tolvaro
