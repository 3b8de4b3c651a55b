#include "platform/physics/circle_collider_2d.hpp"

#include <algorithm>
#include <cmath>

namespace tolvaro {

const b2Shape* CircleCollider2D::makeShape(Vec2 scale, ShapeBuffer& buffer) const {
    const float r = radius_ * std::max(std::abs(scale.x), std::abs(scale.y));
    const Vec2 centre{offset_.x * scale.x, offset_.y * scale.y};
    if (r < kMinExtent || !withinReach(r) || !withinReach(centre)) return nullptr;
    buffer.circle.m_radius = r;
    buffer.circle.m_p.Set(centre.x, centre.y);
    return &buffer.circle;
}

}  // namespace tolvaro
