#pragma once

#include <string>

#include "tools/pixel_canvas.hpp"

namespace tolvaro::art {

/// The program's icon: the player hanging from the rope under the ceiling, over the spikes, a
/// coin ahead. Painted at 16 and at 32 pixels; the other sizes blow one of them up by a whole
/// number, so every pixel stays square.
class IconArt final {
  public:
    /// The icon at 16 by 16.
    static PixelCanvas small();
    /// The icon at 32 by 32.
    static PixelCanvas large();
    /// The icon at `size` pixels square: a multiple of 16 (of 32 above 32).
    static PixelCanvas atSize(int size);
    /// The 32-pixel icon as SVG, one rectangle per run of a colour, crisp at any size.
    static std::string svg();
    /// Writes DIR/NxN.png for the sizes desktops ask for (16 to 512) and DIR/tolvaro.svg.
    static bool write(const std::string& dir);
};

}  // namespace tolvaro::art
