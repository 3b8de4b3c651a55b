#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/field_set.hpp"
#include "platform/core/math.hpp"
#include "platform/render/material.hpp"

namespace tolvaro {

/// A thick line through world points (the rope), its width and colour running from the first
/// point to the last; drawn with hard pixel edges.
class LineRenderer final : public ComponentOf<LineRenderer> {
  public:
    /// In world space.
    std::vector<Vec3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    /// Its colour multiplies the line's colours.
    Material material{"Diffuse"};
    int sortingOrder = 0;
    /// A dark edge this many target pixels wide on each side, so a thin line reads on any
    /// background; a clear colour draws none.
    Color outlineColor = Color::clear();
    int outlinePixels = 1;

    static void describe(FieldSet<LineRenderer>& f) {
        f.field("points", &LineRenderer::points)
            .field("startWidth", &LineRenderer::startWidth)
            .field("endWidth", &LineRenderer::endWidth)
            .field("startColor", &LineRenderer::startColor)
            .field("endColor", &LineRenderer::endColor)
            .field("material", &LineRenderer::material)
            .field("sortingOrder", &LineRenderer::sortingOrder)
            .field("outlineColor", &LineRenderer::outlineColor)
            .field("outlinePixels", &LineRenderer::outlinePixels);
    }

    /// Resizes the point list (new points at the origin).
    void setPositionCount(int count);
    /// Ignored outside the list.
    void setPosition(int index, Vec3 position);
    int positionCount() const { return static_cast<int>(points.size()); }
};

}  // namespace tolvaro
