/*
 * Builds rotations from angles, reads the turn in the plane back out of them, and parses hex
 * colours.
 */
#include "platform/core/math.hpp"

namespace tolvaro {

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
    const float hx = xDeg * kDegToRad * 0.5f, hy = yDeg * kDegToRad * 0.5f,
                hz = zDeg * kDegToRad * 0.5f;
    // A quaternion holds half angles: 90 degrees about z gives z = w = 0.707.
    const float cx = std::cos(hx), sx = std::sin(hx);
    const float cy = std::cos(hy), sy = std::sin(hy);
    const float cz = std::cos(hz), sz = std::sin(hz);
    // q = qy * qx * qz: z first, then x, then y.
    const Quat qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
    return qy * qx * qz;
}

float Quat::zAngleDegrees() const {
    // rotate() gives a pure rotation only at unit length. The angle is where the x axis ends up,
    // between -180 and 180.
    const Quat q = normalized();
    const Vec3 right = q.rotate({1, 0, 0});
    return std::atan2(right.y, right.x) * kRadToDeg;
}

std::optional<Color> Color::parseHtml(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Six digits leave alpha at 255: "#FF8000" gives 255, 128, 0, 255.
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = hex(text[2 * i]), lo = hex(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return fromRgba8(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace tolvaro
