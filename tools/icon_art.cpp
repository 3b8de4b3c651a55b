#include "tools/icon_art.hpp"

#include <cstdio>
#include <fstream>

#include "tools/texture_sink.hpp"

namespace tolvaro::art {

namespace {

// The frame shared by both sizes: a rounded square with a dark edge and the pale sky inside.
PixelCanvas frame(int size) {
    PixelCanvas c(size, size);
    const int corner = size / 16;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx =
                x < corner ? corner - x : (x >= size - corner ? x - (size - corner - 1) : 0);
            const int dy =
                y < corner ? corner - y : (y >= size - corner ? y - (size - corner - 1) : 0);
            if (dx + dy <= corner) c.set(x, y, col::Silver);
        }
    return c;
}

// The rope: a light line with a dark edge either side, so it reads on the sky.
void rope(PixelCanvas& c, int x0, int y0, int x1, int y1) {
    c.line(x0 - 1, y0, x1 - 1, y1, col::Ink);
    c.line(x0 + 1, y0, x1 + 1, y1, col::Ink);
    c.line(x0, y0, x1, y1, col::Cream);
}

void edge(PixelCanvas& c) {
    const int size = c.width();
    PixelCanvas inner = c.crop(0, 0, size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (!inner.opaque(x, y)) continue;
            const bool border = !inner.opaque(x - 1, y) || !inner.opaque(x + 1, y) ||
                                !inner.opaque(x, y - 1) || !inner.opaque(x, y + 1) || x == 0 ||
                                y == 0 || x == size - 1 || y == size - 1;
            if (border) c.set(x, y, col::Ink);
        }
}

}  // namespace

PixelCanvas IconArt::large() {
    PixelCanvas c = frame(32);
    // Clouds behind.
    c.fillEllipse(6.5, 9.5, 4.0, 1.4, col::White);
    c.fillEllipse(27.0, 22.5, 3.5, 1.2, col::White);
    // The ceiling: a course of bricks and the moss along its lower edge.
    c.fillRect(0, 0, 32, 4, col::Dusk);
    c.hline(0, 31, 4, col::Night);
    for (int x = 2; x < 32; x += 6) {
        c.vline(x, 0, 3, col::Night);
        c.set(x + 1, 1, col::Slate);
        c.set(x + 2, 1, col::Slate);
    }
    c.hline(0, 31, 5, col::Green);
    for (int x = 1; x < 32; x += 3) c.set(x, 6, (x / 3) % 2 ? col::Pine : col::Green);
    // The spiked floor: dark spikes lit from the left.
    for (int x = 3; x < 32; x += 6) {
        c.fillPolygon({{x - 3.5, 29.0}, {x + 0.5, 23.0}, {x + 4.5, 29.0}}, col::Ink);
        c.fillPolygon({{x - 2.0, 29.0}, {x + 0.5, 25.0}, {x + 3.0, 29.0}}, col::Slate);
        c.fillPolygon({{x - 2.0, 29.0}, {x + 0.5, 25.0}, {x + 0.5, 29.0}}, col::Steel);
    }
    c.fillRect(0, 29, 32, 3, col::Night);
    c.hline(0, 31, 29, col::Dusk);
    // A coin ahead of the player.
    c.fillCircle(25, 15, 3.3, col::Ink);
    c.fillCircle(25, 15, 2.4, col::Amber);
    c.fillCircle(24.5, 14.5, 1.5, col::Yellow);
    c.vline(25, 14, 16, col::Orange);
    // The rope from the ceiling to the player's hand.
    rope(c, 22, 6, 14, 12);
    // The player: red cap, sunglasses, blue shirt, one arm up on the rope.
    c.drawMap(6, 11,
              {
                  "......##..",
                  ".....#33#.",
                  ".....#BB#.",
                  "..#####B#.",
                  ".#RRRRRR#.",
                  "#RRRRRRRRR#",
                  "#3333333#.",
                  "#3##3##3#.",
                  "#3333333#.",
                  ".#33333#..",
                  ".##BBB##..",
                  "#3BBBBB3#.",
                  ".#BvvvB#..",
                  ".#v#.#v#..",
                  ".##..##...",
              });
    edge(c);
    return c;
}

PixelCanvas IconArt::small() {
    // Too small for the floor and the clouds: ceiling, rope and player, pixel by pixel.
    PixelCanvas c = frame(16);
    c.drawMap(0, 0,
              {
                  "................",
                  ".dsddddsddddsdd.",
                  ".nnnnnnnnnnnnnn.",
                  ".eepeepeepeepee.",
                  ".lllllllll#1#ll.",
                  ".llllllll#1#lll.",
                  ".lllllll#1#llll.",
                  ".ll####B1#lllll.",
                  ".l#RRRRB#llllll.",
                  ".#RRRRRRR#lllll.",
                  ".#3333333#lllll.",
                  ".#3##3##3#lllll.",
                  ".#3333333#lllll.",
                  ".l#BBBBB#llllll.",
                  ".ss#v#v#sssssss.",
                  "................",
              });
    edge(c);
    return c;
}

PixelCanvas IconArt::atSize(int size) {
    if (size <= 16 || size % 32 != 0) return small().scaled(size / 16);
    return large().scaled(size / 32);
}

std::string IconArt::svg() {
    const PixelCanvas c = large();
    std::string out =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 "
        "32\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width();) {
            const int colour = c.at(x, y);
            int run = 1;
            while (x + run < c.width() && c.at(x + run, y) == colour) ++run;
            if (colour != col::None) {
                char rect[96];
                std::snprintf(
                    rect, sizeof rect,
                    "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06x\"/>\n", x, y,
                    run, static_cast<unsigned>(Palette::rgb(colour)));
                out += rect;
            }
            x += run;
        }
    return out + "</svg>\n";
}

bool IconArt::write(const std::string& dir) {
    bool ok = true;
    for (int size : {16, 32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        ok = TextureSink::savePng(atSize(size), dir + "/" + name + ".png") && ok;
    }
    std::ofstream out(dir + "/tolvaro.svg", std::ios::binary);
    out << svg();
    return ok && static_cast<bool>(out);
}

}  // namespace tolvaro::art
