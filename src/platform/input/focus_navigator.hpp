#pragma once

#include <memory>
#include <vector>

#include "platform/core/active_components.hpp"
#include "platform/core/input_event.hpp"
#include "platform/core/math.hpp"
#include "platform/input/focusable.hpp"

namespace tolvaro {

class GameObject;
class PointerPicker;
class Scene;

/// The keyboard and gamepad focus: which Focusable the action key presses, moved by the arrows
/// to the nearest one in their direction. The outline shows once keys are used and goes when
/// the mouse or a finger presses.
class FocusNavigator {
  public:
    void setPicker(PointerPicker* picker) { picker_ = picker; }

    /// Moves the focus (or shows it where it is when it was hidden).
    void navigate(Scene& scene, InputEvent::Type direction);
    /// The object the action key presses now: the focused one, or nullptr when nothing on
    /// screen takes the focus.
    GameObject* actionTarget(Scene& scene);
    /// A pointer pressed: the outline goes until keys are used again.
    void pointerUsed() { visible_ = false; }
    /// Puts the focus on this object (it must carry a Focusable); the outline shows or not as
    /// before.
    void focus(GameObject& object);
    /// The focused object, if it still takes the focus.
    GameObject* focused(Scene& scene);
    bool outlineVisible() const { return visible_; }
    /// Once a frame before drawing: tells the scene where to draw the outline.
    void publish(Scene& scene);

  private:
    struct Candidate {
        GameObject* object;
        const Focusable* focusable;
        Vec2 at;  // viewport position, x scaled by the view's aspect
    };
    std::vector<Candidate> candidates(const Scene& scene);
    GameObject* current(const std::vector<Candidate>& all);

    PointerPicker* picker_ = nullptr;
    ActiveComponents<Focusable> focusables_;
    std::weak_ptr<GameObject> focused_;
    bool visible_ = false;
};

}  // namespace tolvaro
