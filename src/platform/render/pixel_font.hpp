#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/math.hpp"
#include "platform/resources/image.hpp"

namespace tolvaro {

class Log;
class ResourceStore;

enum class TextAlign { Left, Center, Right };

/// The pixel font: a grid of glyph cells for printable ASCII with per-glyph advances, read from
/// the generated `fonts/pixel` picture and `fonts/pixel.json`, or a built-in 5x7 font when those
/// are missing. Text is drawn at whole-pixel scales only, so glyph pixels stay square.
class PixelFont final {
  public:
    /// Capital letters span this many glyph rows, from capTop() down to the baseline.
    static constexpr int kCapHeight = 7;

    /// A label drawn into a picture: the anchor is where the label's position lands.
    struct Raster {
        Image image;
        /// Column of the alignment point (left edge, centre or right edge of the lines).
        int anchorX = 0;
        /// Row where the first line's capitals start.
        int capTopY = 0;
        /// From the first line's cap top to the last line's baseline, in pixels.
        int capBlockHeight = 0;
    };

    static PixelFont builtIn();
    /// The generated font from the asset folders, else the built-in one (with a warning when
    /// the files exist but cannot be read).
    static PixelFont load(ResourceStore& resources, Log& log);

    bool isBuiltIn() const { return builtIn_; }
    int advance(char c) const;
    /// Width of one line at scale 1, without the spacing after its last glyph.
    int lineWidth(std::string_view line) const;
    int lineHeight() const { return lineHeight_; }
    int cellHeight() const { return cellHeight_; }
    int capTop() const { return baseline_ - kCapHeight; }
    /// Whether a glyph pixel is set (cell coordinates, y down).
    bool lit(char c, int x, int y) const;

    /// Draws `text` ('\n' separates lines) at `scale` pixels per glyph pixel, with an outline of
    /// one pixel around the glyphs when `outline` is given.
    Raster draw(std::string_view text, int scale, Color color, const Color* outline,
                TextAlign align) const;

  private:
    PixelFont() = default;
    int glyphIndex(char c) const;

    Image atlas_;
    std::array<int, 95> advance_{};
    int cellWidth_ = 8;
    int cellHeight_ = 10;
    int columns_ = 16;
    int baseline_ = 8;
    int lineHeight_ = 11;
    bool builtIn_ = true;
};

}  // namespace tolvaro
