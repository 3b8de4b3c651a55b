#include "platform/physics/box_collider_2d.hpp"

#include <cmath>

namespace tolvaro {

const b2Shape* BoxCollider2D::makeShape(Vec2 scale, ShapeBuffer& buffer) const {
    const float hx = std::abs(size_.x * scale.x) * 0.5f;
    const float hy = std::abs(size_.y * scale.y) * 0.5f;
    const Vec2 centre{offset_.x * scale.x, offset_.y * scale.y};
    if (hx < kMinExtent || hy < kMinExtent) return nullptr;
    if (!withinReach(Vec2{hx, hy}) || !withinReach(centre)) return nullptr;
    // A mirrored object turns its shapes the other way.
    const bool mirrored = (scale.x < 0) != (scale.y < 0);
    const float radians = (mirrored ? -angle_ : angle_) * kDegToRad;
    buffer.polygon.SetAsBox(hx, hy, {centre.x, centre.y}, radians);
    return &buffer.polygon;
}

}  // namespace tolvaro
