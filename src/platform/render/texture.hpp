#pragma once

#include <memory>
#include <string>

#include "platform/render/image.hpp"

namespace tolvaro {

/// A picture the renderer can draw: its pixels stay in memory so headless frames and
/// screenshots draw the same thing as a window.
struct Texture {
    std::string path;
    Image image;
    /// Bumped whenever the pixels change, so the renderer re-uploads them.
    int revision = 0;

    int width() const { return image.width; }
    int height() const { return image.height; }
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace tolvaro
