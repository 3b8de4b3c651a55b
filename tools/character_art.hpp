#pragma once

#include <string>
#include <vector>

#include "tools/texture_sink.hpp"

namespace tolvaro::art {

/// Character skins: 500x500 atlases whose rectangles dress the ragdoll and the standing figures,
/// plus the single-piece head/body/arm/leg pictures. Everything is painted on small grids and
/// blown up into chunky "fat pixels" so it survives being drawn at 24-40 screen pixels.
class CharacterArt final {
  public:
    /// An atlas rectangle in normalised coordinates, y measured up from the bottom.
    struct Region {
        const char* name;
        double ox, oy, sx, sy;
    };
    static const std::vector<Region>& regions();

    static void paint(TextureSink& sink);
    /// A standing figure assembled from an atlas the way the title screen shows it (for review).
    static PixelCanvas figurePreview(const PixelCanvas& atlas);
};

}  // namespace tolvaro::art
