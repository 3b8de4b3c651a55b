#pragma once

#include <vector>

#include "platform/physics/collider_2d.hpp"

namespace tolvaro {

/// A convex polygon of 3 to 8 corners in order (either way round), in local space.
class PolygonCollider2D final : public ComponentOf<PolygonCollider2D, Collider2D> {
  public:
    static void describe(FieldSet<PolygonCollider2D>& f) {
        describeCommon(f);
        f.field("points", &PolygonCollider2D::points_).check([](const PolygonCollider2D& c) {
            return checkPoints(c.points_);
        });
    }
    /// Why these corners make no usable polygon, or "" when they do.
    static std::string checkPoints(const std::vector<Vec2>& points);

    const std::vector<Vec2>& points() const { return points_; }
    void setPoints(std::vector<Vec2> points) { setShape(points_, points); }

  protected:
    const b2Shape* makeShape(Vec2 scale, ShapeBuffer& buffer) const override;

  private:
    std::vector<Vec2> points_;
};

}  // namespace tolvaro
