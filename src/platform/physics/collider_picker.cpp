/*
 * Finds the object under a viewport point by testing the collider shapes themselves, without a
 * query to the Box2D world. pick turns the point into world space through the scene's main camera,
 * then walks the colliders once and keeps the best hit so far. pressArea answers for one given
 * object, with a rectangle in its local space.
 */
#include "platform/physics/collider_picker.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/physics/box_collider_2d.hpp"
#include "platform/physics/circle_collider_2d.hpp"
#include "platform/physics/collider_2d.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/canvas.hpp"

namespace tolvaro {

GameObject* ColliderPicker::pick(const Scene& scene, Vec2 viewport) {
    const Camera* camera = Camera::main(scene);
    if (!camera) return nullptr;
    const Vec3 world = camera->viewportToWorldPoint({viewport.x, viewport.y, 0});
    const Vec2 point{world.x, world.y};

    GameObject* best = nullptr;
    bool bestInterface = false;
    float bestZ = 0;
    // Objects come in scene order, so a later one wins a tie by coming later. An object counts
    // once, for the first of its colliders that holds the point.
    const GameObject* done = nullptr;
    for (Collider2D* collider : colliders_.of(scene)) {
        GameObject& o = collider->gameObject();
        // mayContainPoint can only rule a collider out, so a true from it still needs the dearer
        // containsPoint.
        if (&o == done || !collider->enabled() || !collider->mayContainPoint(point) ||
            !collider->containsPoint(point))
            continue;
        done = &o;
        const bool interface = Canvas::of(o) != nullptr;
        const float z = o.position().z;
        // z is compared only within the same kind: an interface object at z 5 beats a world object
        // at z -3. The <= lets a later object win a tie.
        if (!best || interface > bestInterface || (interface == bestInterface && z <= bestZ)) {
            best = &o;
            bestInterface = interface;
            bestZ = z;
        }
    }
    return best;
}

bool ColliderPicker::pressArea(const GameObject& object, LocalRect& out) {
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (const auto* box = componentCast<BoxCollider2D>(c.get())) {
            out = {box->offset(), box->size()};
            return true;
        }
        if (const auto* circle = componentCast<CircleCollider2D>(c.get())) {
            out = {circle->offset(), {2 * circle->radius(), 2 * circle->radius()}};
            return true;
        }
    }
    return false;
}

}  // namespace tolvaro
