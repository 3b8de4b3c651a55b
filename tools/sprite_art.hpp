#pragma once

#include "tools/texture_sink.hpp"

namespace tolvaro::art {

/// Pickups, hazards, scenery, particles and the tiled roof and floor strips (sprites/...).
class SpriteArt final {
  public:
    static void paint(TextureSink& sink);

    /// A coin seen at a turn of its spin: widthScale 1 shows the face, near 0 the edge; the
    /// rim shows on the right for edgeSide > 0 and on the left for edgeSide < 0.
    static PixelCanvas coin(int size, double widthScale, int edgeSide);
};

}  // namespace tolvaro::art
