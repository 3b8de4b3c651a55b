#include "tools/background_art.hpp"

#include <cmath>

#include "tools/rng.hpp"

namespace tolvaro::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Puffy cloud made of overlapping discs, wrapping around the tile's left/right edges.
void cloud(PixelCanvas& c, double x, double y, double scale, int body, int shade) {
    const double parts[][3] = {{0, 0, 3.5}, {4.5, -1.5, 4.5}, {9, 0, 3.5}, {4, 1, 3.5}};
    PixelCanvas layer(c.width(), c.height());
    for (const auto& p : parts)
        for (int wrap : {-c.width(), 0, c.width()})
            layer.fillCircle(x + p[0] * scale + wrap, y + p[1] * scale, p[2] * scale, body);
    for (int j = 0; j < layer.height(); ++j)
        for (int i = 0; i < layer.width(); ++i)
            if (layer.opaque(i, j) && j > y + 1.5 * scale) layer.set(i, j, col::None);  // flat base
    for (int j = 0; j < layer.height(); ++j)
        for (int i = 0; i < layer.width(); ++i)
            if (layer.opaque(i, j) && !layer.opaque(i, j + 1)) layer.set(i, j, shade);
    c.blit(layer, 0, 0);
}

PixelCanvas sky() {
    // Big enough to fill the play view at twice its pixel size.
    const int w = 256, h = 144;
    PixelCanvas c(w, h, col::Silver);
    // Lighter towards the horizon: ordered-dither bands from silver to white.
    for (int band = 0; band < 4; ++band)
        c.dither(col::Silver, col::White, 0, 30 + band * 12, w, 12, 3 + band * 4);
    c.fillRect(0, 78, w, h - 78, col::White);
    cloud(c, 14, 18, 1.4, col::White, col::White);
    cloud(c, 92, 44, 1.9, col::White, col::Silver);
    cloud(c, 170, 12, 1.1, col::White, col::White);
    cloud(c, 214, 52, 1.6, col::White, col::Silver);
    return c;
}

// Sum of whole-period sines: the same value at x and x + 384, so the strip tiles.
double ridge(double x, const double (*terms)[3], int count) {
    double y = 0;
    for (int i = 0; i < count; ++i)
        y += terms[i][1] * std::sin(2 * kPi * terms[i][0] * x / 384.0 + terms[i][2]);
    return y;
}

PixelCanvas hills() {
    const int w = 384, h = 128;
    PixelCanvas c(w, h);
    Rng rng(77);
    // Far mountains.
    const double far[][3] = {{1, 9, 0.3}, {3, 6, 1.1}, {7, 3, 2.0}, {13, 1.5, 0.7}};
    for (int x = 0; x < w; ++x) {
        const int top = static_cast<int>(std::lround(52 + ridge(x, far, 4)));
        for (int y = top; y < h; ++y) c.set(x, y, col::Steel);
        c.set(x, top, col::Silver);
    }
    // City skyline in the middle distance; buildings wrap across the seam.
    PixelCanvas city(w, h);
    int x = 0;
    while (x < w) {
        const int bw = rng.range(10, 22), bh = rng.range(18, 46), gap = rng.range(0, 6);
        const int top = h - 30 - bh;
        for (int i = 0; i < bw; ++i)
            for (int y = top; y < h; ++y) city.set((x + i) % w, y, col::Slate);
        if (rng.chance(0.4)) {  // antenna or stepped roof
            const int ax = x + bw / 2;
            for (int y = top - rng.range(3, 8); y < top; ++y) city.set(ax % w, y, col::Slate);
        } else if (rng.chance(0.5)) {
            for (int i = 2; i < bw - 2; ++i)
                for (int y = top - 3; y < top; ++y) city.set((x + i) % w, y, col::Slate);
        }
        // Windows: a few lit, most dark.
        for (int wy = top + 3; wy < h - 32; wy += 4)
            for (int wx = 2; wx < bw - 2; wx += 3)
                if (rng.chance(0.35))
                    city.set((x + wx) % w, wy, rng.chance(0.3) ? col::Mauve : col::Dusk);
        x += bw + gap;
    }
    c.blit(city, 0, 0);
    // Near hills in front, darkest.
    const double nearTerms[][3] = {{2, 6, 0.9}, {5, 4, 2.4}, {9, 2, 0.1}};
    for (int i = 0; i < w; ++i) {
        const int top = static_cast<int>(std::lround(h - 24 + ridge(i, nearTerms, 3)));
        for (int y = top; y < h; ++y) c.set(i, y, col::Dusk);
        c.set(i, top, col::Slate);
    }
    // Tree tufts on the near ridge.
    for (int k = 0; k < 14; ++k) {
        const int tx = rng.range(0, w - 1);
        const int top = static_cast<int>(std::lround(h - 24 + ridge(tx, nearTerms, 3)));
        const double r = rng.range(3, 6);
        for (int wrap : {-w, 0, w}) c.fillCircle(tx + wrap, top - r * 0.4, r, col::Dusk);
    }
    // Lowest band, nearly black.
    const double floorTerms[][3] = {{4, 2, 0.5}, {11, 1, 1.7}};
    for (int i = 0; i < w; ++i) {
        const int top = static_cast<int>(std::lround(h - 9 + ridge(i, floorTerms, 2)));
        for (int y = top; y < h; ++y) c.set(i, y, col::Night);
    }
    return c;
}

}  // namespace

void BackgroundArt::paint(TextureSink& sink) {
    sink.add("backgrounds/sky", sky(), {0.5, 0.5, "background", ""});
    sink.add("backgrounds/layer_hills", hills(), {0.5, 0.0, "background", "\"wrapX\": true"});
}

}  // namespace tolvaro::art
