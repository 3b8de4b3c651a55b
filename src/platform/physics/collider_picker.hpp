#pragma once

#include "platform/core/active_components.hpp"
#include "platform/core/engine_systems.hpp"
#include "platform/physics/collider_2d.hpp"

namespace tolvaro {

/// Finds the object a press lands on: of the objects with an enabled 2D collider (trigger or
/// not) under the pointer, interface elements before world objects, then the nearest to the
/// camera (smallest z), then the later in scene order. Shapes are tested where the objects
/// are now, not where the physics last saw them.
class ColliderPicker final : public PointerPicker {
  public:
    GameObject* pick(const Scene& scene, Vec2 viewport) override;
    /// The first enabled box or circle of the object, as the rectangle around it.
    bool pressArea(const GameObject& object, LocalRect& out) override;

  private:
    ActiveComponents<Collider2D> colliders_;
};

}  // namespace tolvaro
