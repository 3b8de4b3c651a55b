#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

class Scene;

/// An orthographic camera looking along +z. `orthographicSize` is half the view's height in
/// world units on a picture of the height the scenes are laid out for (288 pixels); a taller
/// picture shows as much more, at the same pixels a unit. The width follows the screen's aspect.
class Camera final : public ComponentOf<Camera> {
  public:
    static constexpr float kMaxOrthographicSize = 1000;
    float orthographicSize = 6.1f;
    Color backgroundColor{0.1f, 0.08f, 0.15f, 1};
    /// Used for the game's main view (the first such camera of the scene).
    bool isMain = true;

    static void describe(FieldSet<Camera>& f) {
        f.field("orthographicSize", &Camera::orthographicSize)
            .field("backgroundColor", &Camera::backgroundColor)
            .field("isMain", &Camera::isMain)
            .check([](const Camera& c) -> std::string {
                // The terrain is built across the whole view: a huge view never ends building.
                if (!(c.orthographicSize >= 0) || c.orthographicSize > kMaxOrthographicSize)
                    return "orthographicSize must be 0 to 1000";
                return "";
            });
    }

    /// The scene's main camera: the first active one marked main, else the first active one.
    static Camera* main(const Scene& scene);

    float aspect() const;
    /// Half the height the view shows, in world units.
    float viewHalfHeight() const;
    /// The picture's size in its own pixels, as the frame's clock says.
    static Vec2 viewPixels(const struct FrameClock& clock);
    /// Viewport (0..1 across, 0..1 up, z = distance in front of the camera) to world.
    Vec3 viewportToWorldPoint(Vec3 viewport) const {
        return toWorld(viewport, viewHalfHeight(), aspect());
    }
    /// The same for the laid-out view (288 pixels high) of the given aspect, whatever the
    /// picture's.
    Vec3 viewportToWorldPoint(Vec3 viewport, float aspect) const {
        return toWorld(viewport, orthographicSize, aspect);
    }
    /// World to viewport (z = distance in front of the camera).
    Vec3 worldToViewportPoint(Vec3 world) const;
    float halfWidth() const { return viewHalfHeight() * aspect(); }

  private:
    Vec3 toWorld(Vec3 viewport, float halfHeight, float aspect) const;
};

}  // namespace tolvaro
