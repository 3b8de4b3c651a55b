/*
 * Checks corner lists for convexity and turns them into Box2D polygons. checkPoints judges the
 * unscaled points and answers in words, while makeShape works on the scaled corners and answers
 * null, so a list that passed the check can still give no shape at a tiny or huge scale.
 */
#include "platform/physics/polygon_collider_2d.hpp"

#include <cmath>

namespace tolvaro {

namespace {

float cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Twice the signed area, positive when counter-clockwise.
float doubleArea(const b2Vec2* p, int n) {
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const b2Vec2& a = p[i];
        const b2Vec2& b = p[(i + 1) % n];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

}  // namespace

std::string PolygonCollider2D::checkPoints(const std::vector<Vec2>& points) {
    const std::size_t n = points.size();
    if (n < 3 || n > static_cast<std::size_t>(b2_maxPolygonVertices))
        return "a polygon needs 3 to " + std::to_string(b2_maxPolygonVertices) + " points";
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const float c = cross(points[i], points[(i + 1) % n], points[(i + 2) % n]);
        const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
        // Three corners in line, or a repeated one, have no turning direction and cast no vote.
        if (s == 0) continue;
        if (sign != 0 && s != sign) return "the polygon's points must go round a convex shape";
        sign = s;
    }
    if (sign == 0) return "the polygon's points lie on one line";
    return "";
}

const b2Shape* PolygonCollider2D::makeShape(Vec2 scale, ShapeBuffer& buffer) const {
    const int n = static_cast<int>(points_.size());
    if (n < 3 || n > b2_maxPolygonVertices) return nullptr;
    b2Vec2 scaled[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        const Vec2 p{points_[i].x * scale.x, points_[i].y * scale.y};
        if (!withinReach(p)) return nullptr;
        scaled[i].Set(p.x, p.y);
    }
    // Box2D welds corners closer than half a slop and falls back to a unit box on what is
    // left: refuse such shapes here instead.
    const float weld = 0.5f * b2_linearSlop;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (b2DistanceSquared(scaled[i], scaled[j]) < weld * weld) return nullptr;
    // Clockwise corners or a mirroring scale make the sum negative, hence the absolute value. As
    // the sum is twice the area, the smallest area let through is 2 * kMinExtent squared.
    if (std::abs(doubleArea(scaled, n)) < 4 * kMinExtent * kMinExtent) return nullptr;
    // The result points into the caller's buffer, so it holds only until that is reused.
    buffer.polygon.Set(scaled, n);
    return &buffer.polygon;
}

}  // namespace tolvaro
