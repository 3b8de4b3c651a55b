#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

/// Marks an object that the arrows and a gamepad's pad can move the focus to, and that the
/// action key then presses. Only the focusables of the highest layer on screen take part (a
/// dialog's above a panel's above a screen's); one that is out of view or shrunk to nothing
/// does not.
class Focusable final : public ComponentOf<Focusable> {
  public:
    int layer = 0;
    /// Where the focus goes first on its layer.
    bool isDefault = false;
    /// The outline's rectangle in the object's own units; a zero size takes the area that
    /// takes its presses (its collider).
    Vec2 size{};
    Vec2 offset{};

    static void describe(FieldSet<Focusable>& f) {
        f.field("layer", &Focusable::layer)
            .field("isDefault", &Focusable::isDefault)
            .field("size", &Focusable::size)
            .field("offset", &Focusable::offset);
    }
};

}  // namespace tolvaro
