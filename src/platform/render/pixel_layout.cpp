/*
 * Works out the size of the low-resolution picture and the rectangle it fills in an output. One
 * entry point starts from a given output and searches for the best height and scale; the other
 * starts from a chosen scale and derives the output from it. Both get the width from the same
 * aspect rule, and the viewport conversion relies on the rectangle they leave behind.
 */
#include "platform/render/pixel_layout.hpp"

#include <algorithm>
#include <cmath>

namespace tolvaro {

int PixelLayout::targetWidthFor(int width, int height, int targetHeight) {
    const int narrowest = targetHeight * 4 / 3, widest = targetHeight * 16 / 9;
    if (width <= 0 || height <= 0) return widest;
    const double w = std::round(static_cast<double>(targetHeight) * width / height);
    return std::clamp(static_cast<int>(w), narrowest, widest);
}

PixelLayout PixelLayout::forOutput(int width, int height) {
    PixelLayout l;
    l.outputWidth = std::max(width, 0);
    l.outputHeight = std::max(height, 0);
    // The height whose whole-number blow-up covers most of the output's height.
    int bestCover = 0;
    for (int h = kTargetHeight; h <= kTallestTargetHeight; ++h) {
        const int w = targetWidthFor(width, height, h);
        // For 1280 x 720 at height 336 the width is 597, so min(1280 / 597, 720 / 336) = 2 and 672
        // rows are covered. A height that does not fit gives 0 and cannot win, which leaves the
        // default 288.
        const int s = std::min(l.outputWidth / w, l.outputHeight / h);
        if (s * h > bestCover) {
            bestCover = s * h;
            l.targetHeight = h;
        }
    }
    l.targetWidth = targetWidthFor(width, height, l.targetHeight);
    l.scale = std::min(l.outputWidth / l.targetWidth, l.outputHeight / l.targetHeight);
    if (l.scale >= 1) {
        l.drawWidth = l.targetWidth * l.scale;
        l.drawHeight = l.targetHeight * l.scale;
    } else {
        // Smaller than the target itself: shrink to fit, keeping the aspect.
        l.scale = 0;
        const double fit = std::min(static_cast<double>(l.outputWidth) / l.targetWidth,
                                    static_cast<double>(l.outputHeight) / l.targetHeight);
        // At least one pixel a side, even for an empty output. A 256 x 144 output has fit 0.5 and
        // gets the 512 x 288 target at 256 x 144.
        l.drawWidth = std::max(1, static_cast<int>(std::floor(l.targetWidth * fit)));
        l.drawHeight = std::max(1, static_cast<int>(std::floor(l.targetHeight * fit)));
    }
    l.drawX = (l.outputWidth - l.drawWidth) / 2;
    l.drawY = (l.outputHeight - l.drawHeight) / 2;
    return l;
}

PixelLayout PixelLayout::scaledTarget(int aspectWidth, int aspectHeight, int scale,
                                      int targetHeight) {
    PixelLayout l;
    l.targetHeight = targetHeight;
    l.targetWidth = targetWidthFor(aspectWidth, aspectHeight, targetHeight);
    l.scale = std::max(scale, 1);
    l.drawWidth = l.outputWidth = l.targetWidth * l.scale;
    l.drawHeight = l.outputHeight = l.targetHeight * l.scale;
    return l;
}

Vec2 PixelLayout::toViewport(Vec2 outputPixel) const {
    const float w = static_cast<float>(std::max(drawWidth, 1));
    const float h = static_cast<float>(std::max(drawHeight, 1));
    return {(outputPixel.x - static_cast<float>(drawX)) / w,
            1.0f - (outputPixel.y - static_cast<float>(drawY)) / h};
}

}  // namespace tolvaro
