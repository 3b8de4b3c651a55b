#pragma once

#include "platform/physics/collider_2d.hpp"

namespace tolvaro {

/// A rectangle, `size` across, centred at `offset` and turned by `angle` degrees.
class BoxCollider2D final : public ComponentOf<BoxCollider2D, Collider2D> {
  public:
    static void describe(FieldSet<BoxCollider2D>& f) {
        describeCommon(f);
        f.field("size", &BoxCollider2D::size_)
            .field("offset", &BoxCollider2D::offset_)
            .field("angle", &BoxCollider2D::angle_)
            .check([](const BoxCollider2D& c) -> std::string {
                return c.size_.x < 0 || c.size_.y < 0 ? "size must not be negative" : "";
            });
    }

    Vec2 size() const { return size_; }
    void setSize(Vec2 size) { setShape(size_, size); }
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset) { setShape(offset_, offset); }
    float angle() const { return angle_; }
    void setAngle(float degrees) { setShape(angle_, degrees); }

  protected:
    const b2Shape* makeShape(Vec2 scale, ShapeBuffer& buffer) const override;

  private:
    Vec2 size_{1, 1};
    Vec2 offset_{};
    float angle_ = 0;
};

}  // namespace tolvaro
