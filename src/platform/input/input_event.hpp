#pragma once

#include <string>

#include "platform/core/math.hpp"

namespace tolvaro {

/// One input happening, already in viewport terms (0..1 across, 0..1 up the view).
struct InputEvent {
    enum class Type {
        PointerDown,
        PointerUp,
        /// Space, enter or a gamepad's south button: a press on the play field's touch area.
        ActionDown,
        ActionUp,
        /// Escape: close an open dialog, else quit.
        Back,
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
