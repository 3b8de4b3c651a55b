/*
 * Draws shapes, letter maps and shading into a row-major array of signed bytes, each holding a
 * palette index or -1 for transparent. Shapes paint through set(), which drops pixels outside the
 * canvas, and look around through at(), which reports transparent there, so art may hang over an
 * edge. Effects that test neighbours first copy the canvas, so their own new pixels do not count.
 * Colours stay indices until rgba() looks them up in the palette.
 */
#include "tools/pixel_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tolvaro::art {

PixelCanvas::PixelCanvas(int width, int height, int fill)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width * height), static_cast<std::int8_t>(fill)) {}

int PixelCanvas::at(int x, int y) const {
    // Outside counts as transparent, so outline() and bevel() can ask for neighbours of a border
    // pixel without a range check.
    if (!inside(x, y)) return col::None;
    return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void PixelCanvas::set(int x, int y, int colour) {
    if (!inside(x, y)) return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = static_cast<std::int8_t>(colour);
}

void PixelCanvas::setOnOpaque(int x, int y, int colour) {
    if (opaque(x, y)) set(x, y, colour);
}

void PixelCanvas::fill(int colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void PixelCanvas::fillRect(int x, int y, int w, int h, int colour) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, colour);
}

void PixelCanvas::strokeRect(int x, int y, int w, int h, int colour) {
    // The far sides sit at x + w - 1 and y + h - 1, which keeps the stroke inside the same w by h
    // area that fillRect covers.
    hline(x, x + w - 1, y, colour);
    hline(x, x + w - 1, y + h - 1, colour);
    vline(x, y, y + h - 1, colour);
    vline(x + w - 1, y, y + h - 1, colour);
}

void PixelCanvas::hline(int x0, int x1, int y, int colour) {
    // Both ends are painted and may come in either order.
    if (x0 > x1) std::swap(x0, x1);
    for (int i = x0; i <= x1; ++i) set(i, y, colour);
}

void PixelCanvas::vline(int x, int y0, int y1, int colour) {
    if (y0 > y1) std::swap(y0, y1);
    for (int j = y0; j <= y1; ++j) set(x, j, colour);
}

void PixelCanvas::line(int x0, int y0, int x1, int y1, int colour) {
    // Bresenham's line with dy kept negative, so one err serves both axes. From (22, 6) to (14,
    // 12), dx is 8, dy is -6 and err starts at 2; the next pixels are (21, 7), (20, 8) and (19,
    // 8).
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        set(x0, y0, colour);
        // Tested after painting, so the end point is included and a line of zero length still
        // gives one pixel.
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        // Both tests use the e2 taken before either update, which lets one pass step in x and y
        // together for a diagonal move.
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void PixelCanvas::fillEllipse(double cx, double cy, double rx, double ry, int colour) {
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // The 0.5 moves from the pixel's corner to its centre. A circle at (24.5, 14.5) with
            // radius 1.5 covers the 3x3 block from (23, 13) to (25, 15): its corner centres give
            // 0.44 + 0.44, which is below 1.
            const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
            if (nx * nx + ny * ny <= 1.0) set(x, y, colour);
        }
}

void PixelCanvas::fillPolygon(const std::vector<Point>& points, int colour) {
    // Fewer than three points enclose nothing, and the return also keeps points[0] below from
    // reading an empty list.
    if (points.size() < 3) return;
    double minY = points[0].y, maxY = points[0].y;
    for (const Point& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        const double py = y + 0.5;
        // Where the polygon's edges cross the horizontal line through this row's pixel centres.
        std::vector<double> xs;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            // One end counts as on the line and the other must be strictly past it, so a vertex
            // exactly on the line is not counted twice where an edge carries on through it. Level
            // edges never match, so the division by b.y - a.y cannot be by zero.
            if ((a.y <= py && b.y > py) || (b.y <= py && a.y > py))
                xs.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings pair up as enter and leave, which gives the even-odd rule. For
        // crossings at -0.17 and 7.17 the loop runs from x = 0 to 6, the pixels whose centres lie
        // between them.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x)
                set(x, y, colour);
    }
}

void PixelCanvas::drawMap(int x, int y, std::initializer_list<const char*> rows,
                          const Overrides& swaps) {
    // The explicit vector selects the other overload, so both forms share one drawing loop.
    drawMap(x, y, std::vector<const char*>(rows), swaps);
}

void PixelCanvas::drawMap(int x, int y, const std::vector<const char*>& rows,
                          const Overrides& swaps) {
    int j = 0;
    for (const char* row : rows) {
        for (int i = 0; row[i] != '\0'; ++i) {
            const char letter = row[i];
            if (letter == '.' || letter == ' ') continue;
            int colour = legend(letter);
            // Swaps override the legend and can give a colour to a letter it lacks. There is no
            // early exit, so the last matching pair wins. '.' and ' ' were skipped above and
            // cannot be swapped.
            for (const auto& [from, to] : swaps)
                if (from == letter) colour = to;
            // '_' is not in the legend, so it arrives here as col::None unless a swap gave it a
            // colour. Other letters without a colour leave the canvas as it was.
            if (colour == col::None && letter == '_') {
                set(x + i, y + j, col::None);  // '_' punches a hole
                continue;
            }
            if (colour != col::None) set(x + i, y + j, colour);
        }
        ++j;
    }
}

void PixelCanvas::blit(const PixelCanvas& src, int dx, int dy, bool flipX, bool flipY) {
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x) {
            // Flipping changes which source pixel is read, not where it lands, so the target
            // rectangle is the same either way.
            const int c = src.at(flipX ? src.width() - 1 - x : x, flipY ? src.height() - 1 - y : y);
            if (c != col::None) set(dx + x, dy + y, c);
        }
}

void PixelCanvas::blitScaled(const PixelCanvas& src, int dx, int dy, int dw, int dh) {
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // Integer form of (x + 0.5) * src.width() / dw. Shrinking 4 columns to 2 reads columns
            // 1 and 3, and the result stays below the source width for each x in range.
            const int sx = (2 * x + 1) * src.width() / (2 * dw);
            const int sy = (2 * y + 1) * src.height() / (2 * dh);
            const int c = src.at(sx, sy);
            if (c != col::None) set(dx + x, dy + y, c);
        }
}

PixelCanvas PixelCanvas::crop(int x, int y, int w, int h) const {
    // Parts of the rectangle beyond this canvas come out transparent; the result is always w by h.
    PixelCanvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) out.set(i, j, at(x + i, y + j));
    return out;
}

PixelCanvas PixelCanvas::scaled(int factor) const {
    PixelCanvas out(width_ * factor, height_ * factor);
    // Division rounds down, so each source pixel becomes a factor by factor block.
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) out.set(x, y, at(x / factor, y / factor));
    return out;
}

PixelCanvas PixelCanvas::flippedX() const {
    PixelCanvas out(width_, height_);
    out.blit(*this, 0, 0, true);
    return out;
}

void PixelCanvas::outline(int colour, bool diagonals) {
    // Testing the live canvas instead would let each painted pixel count as opaque, and the
    // outline would smear right and down.
    const PixelCanvas src = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (src.opaque(x, y)) continue;
            bool touch = src.opaque(x - 1, y) || src.opaque(x + 1, y) || src.opaque(x, y - 1) ||
                         src.opaque(x, y + 1);
            if (diagonals)
                touch = touch || src.opaque(x - 1, y - 1) || src.opaque(x + 1, y - 1) ||
                        src.opaque(x - 1, y + 1) || src.opaque(x + 1, y + 1);
            if (touch) set(x, y, colour);
        }
}

void PixelCanvas::replace(int from, int to) {
    // Either argument may be col::None, to colour the empty pixels or to erase one colour.
    for (auto& p : pixels_)
        if (p == from) p = static_cast<std::int8_t>(to);
}

void PixelCanvas::bevel(int region, int light, int dark, int depth) {
    // The tests need the original colours, since a pixel already turned light or dark no longer
    // matches region.
    const PixelCanvas src = *this;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (src.at(x, y) != region) continue;
            bool topLeft = false, bottomRight = false;
            for (int k = 1; k <= depth; ++k) {
                topLeft = topLeft || src.at(x - k, y) != region || src.at(x, y - k) != region;
                bottomRight =
                    bottomRight || src.at(x + k, y) != region || src.at(x, y + k) != region;
            }
            // Dark is tried first, so it wins where both sides apply. On a 4x4 region at depth 1,
            // the top-left corner turns light, but the top-right and bottom-left corners turn
            // dark.
            if (bottomRight && dark != col::None)
                set(x, y, dark);
            else if (topLeft && light != col::None)
                set(x, y, light);
        }
}

void PixelCanvas::shadeBall(int region, double cx, double cy, double r,
                            const std::vector<int>& ramp) {
    // Direction towards the light, close to unit length: negative x and y are left and up,
    // positive z faces the viewer.
    const double lx = -0.55, ly = -0.65, lz = 0.52;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            if (at(x, y) != region) continue;
            const double nx = (x + 0.5 - cx) / r, ny = (y + 0.5 - cy) / r;
            // Region pixels beyond radius r would make the root's argument negative; max() treats
            // them as the rim.
            const double nz = std::sqrt(std::max(0.0, 1.0 - nx * nx - ny * ny));
            double lit = nx * lx + ny * ly + nz * lz;  // -1..1
            // Light of -0.35 or less maps to the darkest entry, and the 0.999 cap keeps the index
            // below ramp.size(). At the ball's centre lit is 0.52, which becomes 0.64 and picks
            // entry 2 of a ramp of 4. The ramp must have at least one entry.
            lit = std::clamp((lit + 0.35) / 1.35, 0.0, 0.999);
            set(x, y, ramp[static_cast<std::size_t>(lit * static_cast<double>(ramp.size()))]);
        }
}

void PixelCanvas::dither(int region, int other, int x, int y, int w, int h, int level) {
    // Each threshold from 0 to 15 appears once, so level is the number of pixels changed per 4x4
    // tile: 0 changes none, 8 gives a checkerboard, 16 changes them all.
    static constexpr int kBayer[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // The pattern is indexed by canvas position, not by offset in the rectangle, so neighbouring
    // dithered areas line up.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            if (at(i, j) == region && kBayer[j & 3][i & 3] < level) set(i, j, other);
}

std::vector<std::uint8_t> PixelCanvas::rgba() const {
    // Zero-filled, so the transparent pixels skipped below stay at alpha 0.
    std::vector<std::uint8_t> out(pixels_.size() * 4, 0);
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        if (pixels_[i] == col::None) continue;
        const std::uint32_t c = Palette::rgb(pixels_[i]);
        // Splits 0xRRGGBB into bytes: 0xbe4a2f becomes be, 4a, 2f.
        out[i * 4 + 0] = static_cast<std::uint8_t>(c >> 16);
        out[i * 4 + 1] = static_cast<std::uint8_t>(c >> 8);
        out[i * 4 + 2] = static_cast<std::uint8_t>(c);
        out[i * 4 + 3] = 255;
    }
    return out;
}

std::size_t PixelCanvas::opaqueCount() const {
    return static_cast<std::size_t>(std::count_if(pixels_.begin(), pixels_.end(),
                                                  [](std::int8_t p) { return p != col::None; }));
}

// Case matters: 'R' is Red but 'r' is Crimson, 'B' is Blue but 'b' is Brick. A new letter must not
// be '.', ' ' or '_', which drawMap handles itself.
int PixelCanvas::legend(char letter) {
    switch (letter) {
        case '#':
            return col::Ink;
        case '%':
            return col::Cocoa;
        case 'w':
            return col::White;
        case 'l':
            return col::Silver;
        case 'g':
            return col::Steel;
        case 's':
            return col::Slate;
        case 'd':
            return col::Dusk;
        case 'n':
            return col::Night;
        case 'R':
            return col::Red;
        case 'r':
            return col::Crimson;
        case 'b':
            return col::Brick;
        case 'N':
            return col::Neon;
        case 'o':
            return col::Orange;
        case 'a':
            return col::Amber;
        case 'y':
            return col::Yellow;
        case 'G':
            return col::Lime;
        case 'e':
            return col::Green;
        case 'p':
            return col::Pine;
        case 'q':
            return col::Abyss;
        case 'B':
            return col::Blue;
        case 'v':
            return col::Navy;
        case 'c':
            return col::Cyan;
        case 'P':
            return col::Pink;
        case 'm':
            return col::Mauve;
        case 'u':
            return col::Plum;
        case '1':
            return col::Cream;
        case '2':
            return col::Peach;
        case '3':
            return col::Tan;
        case '4':
            return col::Fawn;
        case '5':
            return col::Bronze;
        case '6':
            return col::Umber;
        case '7':
            return col::Clay;
        default:
            return col::None;
    }
}

}  // namespace tolvaro::art
