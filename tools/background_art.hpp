#pragma once

#include "tools/texture_sink.hpp"

namespace tolvaro::art {

/// The sky (tinted by the game) and the horizontally tiling distant skyline layer.
class BackgroundArt final {
  public:
    static void paint(TextureSink& sink);
};

}  // namespace tolvaro::art
