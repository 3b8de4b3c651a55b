#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// Spaces its object's active children evenly along x, `spacing` apart and centred on the
/// object, in the order the scene lists them: a child that is switched off leaves no hole.
class RowLayout final : public ComponentOf<RowLayout> {
  public:
    float spacing = 40;

    static void describe(FieldSet<RowLayout>& f) { f.field("spacing", &RowLayout::spacing); }

    void awake() override { arrange(); }
    void lateUpdate() override { arrange(); }
    // A window resized while the game is paused still lays out the interface.
    bool runsWhilePaused() const override { return true; }

  private:
    void arrange();
};

}  // namespace tolvaro
