#pragma once

#include "platform/core/math.hpp"

namespace tolvaro {

/// Where the low-resolution picture goes in an output of a given size: a target 288 pixels
/// high whose width follows the output's aspect, blown up by the largest whole number that fits
/// and centred between dark bars. The picture keeps to the shapes the scenes are laid out for,
/// 4:3 to 16:9: a taller output gets bars above and below, a wider one bars at the sides.
struct PixelLayout {
    static constexpr int kTargetHeight = 288;
    /// The narrowest and the widest picture: 384 and 512 pixels across.
    static constexpr int kNarrowestTargetWidth = kTargetHeight * 4 / 3;
    static constexpr int kWidestTargetWidth = kTargetHeight * 16 / 9;

    int outputWidth = 0;
    int outputHeight = 0;
    int targetWidth = 0;
    int targetHeight = kTargetHeight;
    /// Whole-number blow-up; 0 when the output is smaller than the target (then it is shrunk).
    int scale = 1;
    /// The drawn game area inside the output.
    int drawX = 0;
    int drawY = 0;
    int drawWidth = 0;
    int drawHeight = 0;

    static PixelLayout forOutput(int width, int height);
    /// The width of the target for an output of this size.
    static int targetWidthFor(int width, int height);
    /// A target of the aspect of `aspectWidth` x `aspectHeight`, shown at exactly `scale`.
    static PixelLayout scaledTarget(int aspectWidth, int aspectHeight, int scale);

    /// Output pixel (x right, y down) to viewport coordinates: 0..1 across the drawn area and
    /// 0..1 up it (outside the area in the bars).
    Vec2 toViewport(Vec2 outputPixel) const;
    /// Width of the bar left of the game area, and above it.
    int barLeft() const { return drawX; }
    int barTop() const { return drawY; }
};

}  // namespace tolvaro
