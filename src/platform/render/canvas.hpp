#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"

namespace tolvaro {

/// The root of the interface: every frame it puts its object in front of the main camera and
/// scales it so that its reference rectangle fits the view (origin at the view's centre). Its
/// children thus live in the world, where they are drawn, and meet the world's physics there.
/// Drawn after the world, and picked before it.
///
/// The reference height spans the view's height on every picture from 4:3 (640 by 480) to
/// 16:9 (853 by 480), so the art keeps its pixel size; only the width seen changes, and what
/// hugs a side follows it (ScreenAnchor).
class Canvas final : public ComponentOf<Canvas> {
  public:
    /// The narrowest width the layout is made for.
    float referenceWidth = 640;
    float referenceHeight = 480;
    /// Distance in front of the camera, along +z.
    float planeDistance = 1;

    static void describe(FieldSet<Canvas>& f) {
        f.field("referenceWidth", &Canvas::referenceWidth)
            .field("referenceHeight", &Canvas::referenceHeight)
            .field("planeDistance", &Canvas::planeDistance);
    }

    void awake() override { follow(); }
    void lateUpdate() override { follow(); }
    // The interface stays in front of the view while the game is paused.
    bool runsWhilePaused() const override { return true; }
    /// World units per reference unit, for the current view.
    float unitsPerReference() const;
    /// Half the view's width and height in reference units.
    Vec2 visibleHalfSize() const;
    /// The object's nearest ancestor-or-self Canvas, or nullptr when it is part of the world.
    static Canvas* of(const class GameObject& object);

  private:
    void follow();
};

}  // namespace tolvaro
