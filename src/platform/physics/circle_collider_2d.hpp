#pragma once

#include "platform/physics/collider_2d.hpp"

namespace tolvaro {

/// A disc centred at `offset`; under an uneven scale its radius follows the larger axis.
class CircleCollider2D final : public ComponentOf<CircleCollider2D, Collider2D> {
  public:
    float radius = 0.5f;
    Vec2 offset{};

    static void describe(FieldSet<CircleCollider2D>& f) {
        describeCommon(f);
        f.field("radius", &CircleCollider2D::radius)
            .field("offset", &CircleCollider2D::offset)
            .check([](const CircleCollider2D& c) -> std::string {
                return c.radius < 0 ? "radius must not be negative" : "";
            });
    }

  protected:
    const b2Shape* makeShape(Vec2 scale, ShapeBuffer& buffer) const override;
    bool shapeChanged() const override;
    void rememberShape() override;

  private:
    struct Built {
        float radius = 0;
        Vec2 offset;
    };
    FreshOnCopy<Built> built_;
};

}  // namespace tolvaro
