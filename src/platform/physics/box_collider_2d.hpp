#pragma once

#include "platform/physics/collider_2d.hpp"

namespace tolvaro {

/// A rectangle, `size` across, centred at `offset` and turned by `angle` degrees.
class BoxCollider2D final : public ComponentOf<BoxCollider2D, Collider2D> {
  public:
    Vec2 size{1, 1};
    Vec2 offset{};
    float angle = 0;

    static void describe(FieldSet<BoxCollider2D>& f) {
        describeCommon(f);
        f.field("size", &BoxCollider2D::size)
            .field("offset", &BoxCollider2D::offset)
            .field("angle", &BoxCollider2D::angle)
            .check([](const BoxCollider2D& c) -> std::string {
                return c.size.x < 0 || c.size.y < 0 ? "size must not be negative" : "";
            });
    }

  protected:
    const b2Shape* makeShape(Vec2 scale, ShapeBuffer& buffer) const override;
    bool shapeChanged() const override;
    void rememberShape() override;

  private:
    struct Built {
        Vec2 size, offset;
        float angle = 0;
    };
    FreshOnCopy<Built> built_;
};

}  // namespace tolvaro
