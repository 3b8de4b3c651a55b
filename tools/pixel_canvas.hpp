#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "tools/palette.hpp"

namespace tolvaro::art {

/// A picture made of palette indices (or transparent), so nothing off-palette or half-transparent
/// can ever be painted. Coordinates are pixels, x right, y down, origin top-left.
class PixelCanvas final {
  public:
    struct Point {
        double x;
        double y;
    };
    /// Letter-to-colour swaps for drawMap, e.g. {{'H', col::Amber}} to recolour a hair template.
    using Overrides = std::vector<std::pair<char, int>>;

    PixelCanvas() = default;
    PixelCanvas(int width, int height, int fill = col::None);

    int width() const { return width_; }
    int height() const { return height_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    /// Palette index at (x, y); transparent outside the canvas.
    int at(int x, int y) const;
    bool opaque(int x, int y) const { return at(x, y) != col::None; }
    void set(int x, int y, int colour);
    /// Paints only over pixels that are already opaque.
    void setOnOpaque(int x, int y, int colour);

    void fill(int colour);
    void fillRect(int x, int y, int w, int h, int colour);
    void strokeRect(int x, int y, int w, int h, int colour);
    void hline(int x0, int x1, int y, int colour);
    void vline(int x, int y0, int y1, int colour);
    void line(int x0, int y0, int x1, int y1, int colour);
    /// Fills every pixel whose centre lies inside the ellipse.
    void fillEllipse(double cx, double cy, double rx, double ry, int colour);
    void fillCircle(double cx, double cy, double r, int colour) {
        fillEllipse(cx, cy, r, r, colour);
    }
    /// Fills every pixel whose centre lies inside the polygon (even-odd rule).
    void fillPolygon(const std::vector<Point>& points, int colour);
    /// Draws an ASCII picture (see legend) with its top-left at (x, y); '.' and ' ' are skipped.
    void drawMap(int x, int y, std::initializer_list<const char*> rows,
                 const Overrides& swaps = {});
    void drawMap(int x, int y, const std::vector<const char*>& rows, const Overrides& swaps = {});

    /// Copies the opaque pixels of src with its top-left at (dx, dy).
    void blit(const PixelCanvas& src, int dx, int dy, bool flipX = false, bool flipY = false);
    /// Nearest-neighbour stretch of src into the rectangle (dx, dy, dw, dh), sampling texel
    /// centres.
    void blitScaled(const PixelCanvas& src, int dx, int dy, int dw, int dh);
    PixelCanvas crop(int x, int y, int w, int h) const;
    PixelCanvas scaled(int factor) const;
    PixelCanvas flippedX() const;

    /// Paints colour on every transparent pixel that touches an opaque one.
    void outline(int colour, bool diagonals = false);
    void replace(int from, int to);
    /// Pixels of colour `region` next to a non-region pixel up/left become light, down/right dark.
    void bevel(int region, int light, int dark, int depth = 1);
    /// Re-shades pixels of colour `region` as a ball lit from the top left; ramp runs dark to
    /// light.
    void shadeBall(int region, double cx, double cy, double r, const std::vector<int>& ramp);
    /// Pixels of colour `region` in a 4x4 ordered pattern become `other` where level (0..16) says.
    void dither(int region, int other, int x, int y, int w, int h, int level);

    /// Straight RGBA bytes, alpha 0 or 255.
    std::vector<std::uint8_t> rgba() const;
    std::size_t opaqueCount() const;

    /// The colour a map letter stands for (col::None for '.', ' ' and unknown letters).
    static int legend(char letter);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::int8_t> pixels_;
};

}  // namespace tolvaro::art
