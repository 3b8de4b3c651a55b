/*
 * Small value types for positions, rotations and colours, with the arithmetic on them and a few
 * scalar helpers. Operators return new values and, apart from the compound assignments, leave
 * their operands alone. Rotations chain from right to left, which is how world rotations are built
 * from parent and local ones. Where a rotation is too close to zero to normalise or invert, the
 * identity stands in.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tolvaro {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // There is no check for 0: dividing by it gives infinities or NaN.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    // Exact comparison with no tolerance: 0 equals -0, and a vector containing NaN does not equal
    // itself.
    constexpr bool operator==(const Vec3&) const = default;

    // Enough for comparing lengths, and spares the square root.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    static float distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    /// Component-wise product.
    static constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

/// Rotation as a quaternion (x, y, z, w). Not forced to unit length: the camera shake sets
/// non-normalised values on purpose, and they must read back unchanged.
struct Quat {
    // w starts at 1, so a default rotation turns nothing; all zeros would not be a rotation.
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    /// Euler angles in degrees, applied about z, then x, then y.
    static Quat euler(float xDeg, float yDeg, float zDeg);
    static Quat eulerZ(float zDeg) { return euler(0, 0, zDeg); }

    // Inline: transforms are worked out many times a frame.
    Quat operator*(const Quat& o) const {
        // The result turns by o first and then by this one, so swapping the factors generally
        // gives another rotation.
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vec3 rotate(Vec3 v) const {
        // The rotation matrix written out, valid for unit length; other lengths also distort the
        // vector. For 90 degrees about z, zz and wz are both 1, so (1, 0, 0) becomes (0, 1, 0).
        const float x2 = x * 2, y2 = y * 2, z2 = z * 2;
        const float xx = x * x2, yy = y * y2, zz = z * z2;
        const float xy = x * y2, xz = x * z2, yz = y * z2;
        const float wx = w * x2, wy = w * y2, wz = w * z2;
        return {(1 - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                (xy + wz) * v.x + (1 - (xx + zz)) * v.y + (yz - wx) * v.z,
                (xz - wy) * v.x + (yz + wx) * v.y + (1 - (xx + yy)) * v.z};
    }
    Quat normalized() const {
        const float n = std::sqrt(x * x + y * y + z * z + w * w);
        // A length this close to zero gives no usable direction, and dividing by it would blow up
        // the parts.
        if (n < 1e-12f) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    Quat inverse() const {
        // Dividing by the squared length makes this a true inverse for rotations of other lengths
        // too: (0, 0, 0, 2) gives (0, 0, 0, 0.5), and their product has w = 1. As n is squared
        // here, lengths below about 1e-6 count as zero.
        const float n = x * x + y * y + z * z + w * w;
        if (n < 1e-12f) return identity();
        return {-x / n, -y / n, -z / n, w / n};
    }
    /// Angle about z in degrees, for drawing in the plane.
    float zAngleDegrees() const;
};

struct Color {
    // Opaque white by default, which leaves another colour unchanged when multiplied with it.
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static Color fromRgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        // Maps 0 to 0 and 255 to exactly 1; 128 becomes about 0.502.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
    /// "#RRGGBB" or "#RRGGBBAA" (the leading '#' optional); nullopt on anything else.
    static std::optional<Color> parseHtml(std::string_view text);
    // Alpha is multiplied like the other channels, and nothing is clamped to 0..1.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

/// Sums that stop at the ends of int's range instead of overflowing: balances and scores.
inline int saturatingAdd(int a, int b) {
    int out = 0;
    if (!__builtin_add_overflow(a, b, &out)) return out;
    // A sum overflows only when both numbers have the same sign, so the sign of b tells which end
    // was passed: the maximum plus 1 stays the maximum.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
inline int saturatingSub(int a, int b) {
    int out = 0;
    if (!__builtin_sub_overflow(a, b, &out)) return out;
    // Taking away a negative number goes up, so the ends are swapped: -2 minus 2147483647 stops at
    // the minimum. Adding -b instead would itself overflow for the smallest int.
    return b < 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

inline float clamp01(float v) {
    // NaN fails both comparisons and comes back as NaN.
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
inline float lerp(float a, float b, float t) {
    // t is not clamped, so values outside 0..1 run past the ends: from 10 to 20 at 1.5 gives 25.
    return a + (b - a) * t;
}
inline Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t), lerp(a.z, b.z, t)};
}

}  // namespace tolvaro
