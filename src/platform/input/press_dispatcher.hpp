#pragma once

#include <functional>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/input_event.hpp"

namespace tolvaro {

class GameObject;
class PointerPicker;
class Scene;

/// Marks the object that space, enter and the gamepad's south button press when no Focusable is
/// on screen (the play field's touch area). The highest priority wins, then the first in scene
/// order: a dialog's guard outranks the play field under it wherever its object sits.
class KeyboardPressTarget final : public ComponentOf<KeyboardPressTarget> {
  public:
    int priority = 0;
};

/// Sends presses to the object under the pointer and each release to the object that got the
/// press, in the frame the event arrives.
class PressDispatcher {
  public:
    /// Told of every press (`down`) and release delivered to an object, before its components.
    using Observer = std::function<void(const GameObject& target, bool down)>;

    void setPicker(PointerPicker* picker) { picker_ = picker; }
    void setObserver(Observer observer) { observer_ = std::move(observer); }
    void handle(Scene& scene, const InputEvent& event);
    /// A press of this object, as the action key makes it (released by the next release).
    void pressObject(GameObject& target) { press(&target); }
    /// The object holding the current press, if any.
    GameObject* pressed() const { return pressed_.lock().get(); }
    /// Ends the current press as a release would (a pause lets go of the rope).
    void cancel() { release(); }

  private:
    void press(GameObject* target);
    void release();

    PointerPicker* picker_ = nullptr;
    Observer observer_;
    std::weak_ptr<GameObject> pressed_;
};

}  // namespace tolvaro
