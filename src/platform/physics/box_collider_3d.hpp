#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/fresh_on_copy.hpp"

namespace tolvaro {

class PhysicsWorld;

/// A box trigger in 3D: when the boxes of two such components begin to overlap, every
/// component of both objects hears onTriggerEnter3D with the other object. The box follows
/// the object's position and scale; its rotation is ignored.
class BoxCollider3D final : public ComponentOf<BoxCollider3D> {
  public:
    Vec3 size{1, 1, 1};
    /// The box's centre in the object's local space.
    Vec3 center{};

    static void describe(FieldSet<BoxCollider3D>& f) {
        f.field("size", &BoxCollider3D::size).field("center", &BoxCollider3D::center);
    }

    void awake() override;
    void onDestroy() override;

    /// The box in world space, axis-aligned.
    void worldBounds(Vec3& min, Vec3& max) const;

  private:
    friend class PhysicsWorld;

    struct Runtime {
        PhysicsWorld* world = nullptr;
        /// Registration order: pairs are keyed by it, never by address.
        unsigned long long sequence = 0;
    };

    FreshOnCopy<Runtime> rt_;
};

}  // namespace tolvaro
