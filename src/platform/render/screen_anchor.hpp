#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// Keeps a child of a Canvas at a place across the view's width, so that what hugs a side of
/// the screen stays there at every shape: its local x is `edge` times half the width seen plus
/// `offset` (reference units). `edge` -1 is the left side, 0 the middle, 1 the right side; values
/// between share the way. Only x is set, every frame; tweens may move the other axes.
class ScreenAnchor final : public ComponentOf<ScreenAnchor> {
  public:
    float edge = 0;
    float offset = 0;

    static void describe(FieldSet<ScreenAnchor>& f) {
        f.field("edge", &ScreenAnchor::edge).field("offset", &ScreenAnchor::offset);
    }

    void awake() override { place(); }
    void lateUpdate() override { place(); }
    // A window resized while the game is paused still lays out the interface.
    bool runsWhilePaused() const override { return true; }
    /// The local x for a view this many reference units wide.
    float xFor(float visibleWidth) const { return edge * visibleWidth * 0.5f + offset; }

  private:
    void place();
};

}  // namespace tolvaro
