#pragma once

#include "platform/core/math.hpp"

namespace tolvaro {

/// Where the low-resolution picture goes in an output of a given size: a target 288 to 336
/// pixels high whose width follows the output's aspect, blown up by the largest whole number
/// that fits and centred between dark bars. Of those heights the one whose blow-up covers most
/// of the output wins (the lowest of equals): a window of 1280 x 720 gets 336 at twice, 672 of
/// its 720 rows, where 288 would leave 576. Everything keeps its size in the picture, so a
/// taller one shows more around the scene's own 288. The picture keeps to the shapes the scenes
/// are laid out for, 4:3 to 16:9: a taller output gets bars above and below, a wider one bars
/// at the sides.
struct PixelLayout {
    /// The height the scenes are laid out for, and the least the picture has.
    static constexpr int kTargetHeight = 288;
    static constexpr int kTallestTargetHeight = 336;
    /// The narrowest and the widest picture 288 high: 384 and 512 pixels across.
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
    /// The width of a target `targetHeight` high for an output of this size.
    static int targetWidthFor(int width, int height, int targetHeight = kTargetHeight);
    /// A target `targetHeight` high of the aspect of `aspectWidth` x `aspectHeight`, shown at
    /// exactly `scale`.
    static PixelLayout scaledTarget(int aspectWidth, int aspectHeight, int scale,
                                    int targetHeight = kTargetHeight);

    /// Output pixel (x right, y down) to viewport coordinates: 0..1 across the drawn area and
    /// 0..1 up it (outside the area in the bars).
    Vec2 toViewport(Vec2 outputPixel) const;
    /// Width of the bar left of the game area, and above it.
    int barLeft() const { return drawX; }
    int barTop() const { return drawY; }
};

}  // namespace tolvaro
