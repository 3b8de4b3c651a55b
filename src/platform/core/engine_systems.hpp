#pragma once

#include <vector>

#include "platform/core/input_event.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

class GameObject;
class Scene;
struct FrameClock;

/// The fixed-step simulation: one call steps the world once and then dispatches the contacts
/// recorded during the step.
class FixedStepSystem {
  public:
    virtual ~FixedStepSystem() = default;
    virtual void fixedStep(float dt) = 0;
};

/// Draws a frame of the scene.
class FrameRenderer {
  public:
    virtual ~FrameRenderer() = default;
    virtual void render(const Scene& scene, const FrameClock& clock) = 0;
};

/// Window, mouse, touch, keyboard and gamepad events, turned into viewport terms.
class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual void poll(std::vector<InputEvent>& out) = 0;
};

/// A rectangle in an object's own units: its middle and its size.
struct LocalRect {
    Vec2 center;
    Vec2 size;
};

/// The object that a press at a viewport point lands on: the topmost with a collider under it
/// (interface before world, nearer before farther).
class PointerPicker {
  public:
    virtual ~PointerPicker() = default;
    virtual GameObject* pick(const Scene& scene, Vec2 viewport) = 0;
    /// The area of an object that takes presses, in its own units; none if it has no such area.
    virtual bool pressArea(const GameObject& /*object*/, LocalRect& /*out*/) { return false; }
};

}  // namespace tolvaro
