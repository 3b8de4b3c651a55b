#pragma once

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"

namespace tolvaro {

/// The root of the interface: every frame it puts its object in front of the main camera and
/// scales it so that its reference units span the view (800 by 480 by default, origin at the
/// view's centre). Its children thus live in the world, where they are drawn, and meet the
/// world's physics there. Drawn after the world, and picked before it.
class Canvas final : public ComponentOf<Canvas> {
public:
    float referenceWidth = 800;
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
    /// World units per reference unit, for the current view.
    float unitsPerReference() const;
    /// The object's nearest ancestor-or-self Canvas, or nullptr when it is part of the world.
    static Canvas* of(const class GameObject& object);

private:
    void follow();
};

}  // namespace tolvaro
