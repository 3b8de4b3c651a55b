#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/resources/texture.hpp"

namespace tolvaro {

/// A picture laid over the whole view, in front of the world and the interface (the loading
/// overlay). Its object's position x, y place its centre in screen units (0..1 across, 0..1
/// up); its z orders overlays (higher in front).
class ScreenOverlay final : public ComponentOf<ScreenOverlay> {
  public:
    TextureRef texture;
    /// Fraction of the screen's width and height; (1, 1) covers it.
    Vec2 size{1, 1};
    Color color = Color::white();
    bool visible = true;

    static void describe(FieldSet<ScreenOverlay>& f) {
        f.field("texture", &ScreenOverlay::texture)
            .field("size", &ScreenOverlay::size)
            .field("color", &ScreenOverlay::color)
            .field("visible", &ScreenOverlay::visible);
    }

    /// Whether it draws this frame.
    bool shown() const { return visible && enabled(); }
};

}  // namespace tolvaro
