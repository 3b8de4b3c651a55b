#pragma once

#include <string>
#include <string_view>

#include "tools/pixel_canvas.hpp"

namespace tolvaro::art {

/// The game's bitmap font: 5x7 glyphs (with descenders) in 8x10 cells, printable ASCII only.
/// Also used by the other painters to letter buttons, cards and the contact sheet.
class FontArt final {
  public:
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 10;
    static constexpr int kColumns = 16;
    static constexpr int kRows = 6;
    static constexpr int kFirstChar = 32;
    static constexpr int kBaseline = 8;
    static constexpr int kLineHeight = 11;

    /// Pixels the pen moves after drawing c (glyph width plus one pixel of spacing).
    static int advance(char c);
    static int textWidth(std::string_view text, int scale = 1);
    /// Draws text with the top of its cells at y; returns the pen x after the last glyph.
    static int drawText(PixelCanvas& canvas, int x, int y, std::string_view text, int colour,
                        int scale = 1);
    /// Draws text with a one-(scaled-)pixel outline and a drop shadow below it.
    static void drawOutlinedText(PixelCanvas& canvas, int x, int y, std::string_view text,
                                 int colour, int outlineColour, int scale = 1);

    /// The 128x60 white-on-transparent glyph sheet.
    static PixelCanvas atlas();
    /// fonts/pixel.json: cell layout, per-glyph advance, baseline and line height.
    static std::string metricsJson();
};

}  // namespace tolvaro::art
