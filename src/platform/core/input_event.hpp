#pragma once

#include <string>

#include "platform/core/math.hpp"

namespace tolvaro {

/// One input happening, already in viewport terms (0..1 across, 0..1 up the view).
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerUp,
        /// Space, enter or a gamepad's south button: a press of the focused button, else of the
        /// play field's touch area.
        ActionDown,
        ActionUp,
        /// Escape or a gamepad's east button: back one level (a dialog, a panel, the screen).
        Back,
        /// P or a gamepad's start button: pause or go on.
        Pause,
        /// The window lost the player's attention (focus, hidden, minimised): pause, never go on.
        Suspend,
        /// M: sound off or on.
        Mute,
        /// Arrows, the gamepad's pad or stick: move the focus.
        NavigateUp,
        NavigateDown,
        NavigateLeft,
        NavigateRight,
        ToggleFullscreen,
        Quit,
        /// A scripted press on a named object's screen position.
        ClickObject,
        /// A replayed press on exactly the object at this path, wherever it is on screen.
        PressObject,
    };
    Type type = Type::PointerDown;
    Vec2 position{};
    std::string objectName;
};

}  // namespace tolvaro
