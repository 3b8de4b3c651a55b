#pragma once

#include "platform/physics/collider_2d.hpp"

namespace tolvaro {

/// A disc centred at `offset`; under an uneven scale its radius follows the larger axis.
class CircleCollider2D final : public ComponentOf<CircleCollider2D, Collider2D> {
  public:
    static void describe(FieldSet<CircleCollider2D>& f) {
        describeCommon(f);
        f.field("radius", &CircleCollider2D::radius_)
            .field("offset", &CircleCollider2D::offset_)
            .check([](const CircleCollider2D& c) -> std::string {
                return c.radius_ < 0 ? "radius must not be negative" : "";
            });
    }

    float radius() const { return radius_; }
    void setRadius(float radius) { setShape(radius_, radius); }
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset) { setShape(offset_, offset); }

  protected:
    const b2Shape* makeShape(Vec2 scale, ShapeBuffer& buffer) const override;

  private:
    float radius_ = 0.5f;
    Vec2 offset_{};
};

}  // namespace tolvaro
