/*
 * Draws a set of game sprites pixel by pixel and passes each finished canvas to a texture sink,
 * with a name and metadata. SpriteArt::paint drives it: file-local functions build and return
 * their own canvases, sharing no mutable state, and paint pairs the results with pivots and group
 * names. Pictures are layered from back to front, so statement order is depth order. Colours also
 * act as masks: many steps repaint only pixels that currently hold a given colour, so moving a
 * step can change what later ones touch. Pictures with random detail create their own generator
 * from a constant seed.
 */
#include "tools/sprite_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/rng.hpp"

namespace tolvaro::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Leaves the metadata at its defaults, so the pivot and group of these sprites are decided by the
// Meta type and not here.
TextureSink::Meta centred() {
    return {};
}
// Pivot y runs upward, opposite to canvas y, as the conversion for the asteroid in paint shows.
// Zero therefore puts the pivot on the bottom edge, where scenery meets the ground.
TextureSink::Meta standing() {
    return {0.5, 0.0, "scenery", ""};
}
// The last field is a bare key and value without braces, so it only makes sense as a fragment
// placed inside a larger object.
TextureSink::Meta tile(double pivotY) {
    return {0.5, pivotY, "tile", "\"wrapX\": true"};
}

// Ellipse-normalised distance of a pixel centre from (cx, cy).
double ellipseDistance(int x, int y, double cx, double cy, double rx, double ry) {
    // Adding 0.5 measures from the pixel's centre. The result is 1 on the ellipse's rim and below
    // 1 inside it; with both radii set to 1 it is a plain distance in pixels, which is how saw()
    // uses it. Neither radius may be zero.
    const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
    return std::sqrt(nx * nx + ny * ny);
}

// A triangle spike split down its axis: the half facing the top-left light is bright.
void spike(PixelCanvas& c, PixelCanvas::Point tip, PixelCanvas::Point a, PixelCanvas::Point b,
           int light, int mid, int dark) {
    // The whole triangle is filled with the middle tone first, and that tone then marks which
    // pixels the loop below may split into light and dark.
    c.fillPolygon({tip, a, b}, mid);
    const double ax = (a.x + b.x) / 2 - tip.x, ay = (a.y + b.y) / 2 - tip.y;  // axis
    // The box is padded by one pixel, so a tip at 0.5 starts the scan at -1. The canvas has to
    // accept reads outside its bounds.
    for (int y = static_cast<int>(std::min({tip.y, a.y, b.y})) - 1;
         y <= static_cast<int>(std::max({tip.y, a.y, b.y})) + 1; ++y)
        for (int x = static_cast<int>(std::min({tip.x, a.x, b.x})) - 1;
             x <= static_cast<int>(std::max({tip.x, a.x, b.x})) + 1; ++x) {
            // This matches by colour alone, so pixels of the middle tone left in the box by
            // earlier drawing would be repainted too. Callers keep such pixels out of reach; in
            // spikeFloor the plate's steel rivets start at row 19, below the scan.
            if (c.at(x, y) != mid) continue;
            const double px = x + 0.5 - tip.x, py = y + 0.5 - tip.y;
            // Cross product of the axis and the pixel's offset from the tip. Its sign gives the
            // side, and its size divided by the axis length gives the distance from the axis in
            // pixels.
            const double side = ax * py - ay * px;  // which side of the axis
            // The light comes from (-1,-1): the half whose outward normal faces it is lit.
            const double nx = -ay, ny = ax;  // normal of the "positive" side
            // For an upward spike the axis is (0, 15), the normal is (-15, 0) and the dot product
            // with the light is 15, so the positive side, here the left, is lit. A downward spike
            // flips both the sign of the side and this flag, so its left half is lit as well.
            const bool positiveLit = (nx * -1 + ny * -1) > 0;
            const bool lit = (side > 0) == positiveLit;
            // On the unlit half, pixels within half a pixel of the axis keep the middle tone,
            // which leaves a soft ridge. With the axis at x = 4, column 4 has its centre exactly
            // 0.5 away and stays mid, while column 5 turns dark.
            if (lit)
                c.set(x, y, light);
            else if (std::abs(side) > 0.5 * std::hypot(ax, ay))
                c.set(x, y, dark);
        }
    // The bracket is twice the axis, so 0.08 places the glint 16% of the way from tip to base. A
    // tip at y = 1 over a base at 16 gives 3.4, hence row 3.
    c.set(static_cast<int>(std::floor(tip.x + (a.x + b.x - 2 * tip.x) * 0.08)),
          static_cast<int>(std::floor(tip.y + (a.y + b.y - 2 * tip.y) * 0.08)), col::White);
}

// A round rivet: lit top-left, shadow bottom-right.
void rivet(PixelCanvas& c, int x, int y) {
    // The given point is the top-left pixel of a 2 by 2 block, not its centre.
    c.set(x, y, col::Silver);
    c.set(x + 1, y, col::Steel);
    c.set(x, y + 1, col::Steel);
    c.set(x + 1, y + 1, col::Night);
}

// Two lobes and a triangle make one red silhouette. The lobes reach from x = 1 to x = 21 on a
// canvas 22 wide, which leaves a column on either side for the outline. The rim light looks for
// transparent neighbours, so it has to run before outline() fills them.
PixelCanvas heart() {
    PixelCanvas c(22, 20);
    c.fillCircle(6.5, 6.5, 5.5, col::Red);
    c.fillCircle(15.5, 6.5, 5.5, col::Red);
    c.fillPolygon({{1.3, 8.0}, {20.7, 8.0}, {11.0, 18.3}}, col::Red);
    c.shadeBall(col::Red, 8.0, 7.0, 12.5, {col::Crimson, col::Red, col::Red, col::Red});
    // Rim light on the upper-left lobe and a hard glint.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 22; ++x)
            if (c.at(x, y) == col::Red && x < 9 && y < 9 &&
                (!c.opaque(x - 1, y) || !c.opaque(x, y - 1)))
                c.set(x, y, col::Pink);
    c.fillRect(4, 4, 2, 2, col::White);
    c.set(6, 3, col::White);
    c.set(3, 6, col::Pink);
    c.outline(col::Ink);
    return c;
}

// Silver first stands for the whole flask; everything silver from row 11 down is then turned into
// liquid, and what remains above is the glass that the later bevel works on. The lip and cork come
// after that bevel, so the lip's silver highlight is not treated as glass.
PixelCanvas potion() {
    PixelCanvas c(20, 24);
    // Glass flask body and neck.
    c.fillCircle(10.0, 15.0, 7.5, col::Silver);
    c.fillRect(7, 4, 6, 6, col::Silver);
    // Liquid fills the round part below the shoulder.
    for (int y = 11; y < 24; ++y)
        for (int x = 0; x < 20; ++x)
            if (c.at(x, y) == col::Silver) c.set(x, y, col::Red);
    c.shadeBall(col::Red, 8.5, 14.0, 9.0, {col::Crimson, col::Red, col::Red});
    c.hline(4, 15, 11, col::Pink);  // meniscus catching the light
    c.hline(3, 3, 11, col::None);
    c.bevel(col::Silver, col::White, col::Steel);
    // Lip and cork.
    c.fillRect(6, 3, 8, 2, col::Steel);
    c.hline(6, 12, 3, col::Silver);
    c.fillRect(7, 0, 6, 3, col::Bronze);
    c.hline(7, 11, 0, col::Clay);
    c.vline(12, 0, 2, col::Umber);
    // The heart mark.
    c.drawMap(7, 14, {".rr.rr.", "rwPrPPr", "rPPPPPr", ".rPPPr.", "..rPr..", "...r..."});
    // Glint on the glass.
    c.vline(5, 13, 16, col::White);
    c.set(6, 12, col::White);
    c.set(8, 6, col::White);
    c.set(8, 7, col::White);
    c.outline(col::Ink);
    return c;
}

// Three spikes stand on each side, spaced (29 - 7) / 3, about 7.33 pixels apart. Their bases reach
// one pixel inside the body, which is painted afterwards and hides the joins.
PixelCanvas spikesBlock() {
    PixelCanvas c(36, 36);
    const double lo = 7, hi = 29;
    const int n = 3;
    const double step = (hi - lo) / n;
    for (int i = 0; i < n; ++i) {
        const double a = lo + i * step, b = a + step, m = (a + b) / 2;
        spike(c, {m, 0.5}, {a, lo + 1}, {b, lo + 1}, col::Silver, col::Steel, col::Slate);
        spike(c, {m, 35.5}, {a, hi - 1}, {b, hi - 1}, col::Silver, col::Steel, col::Slate);
        spike(c, {0.5, m}, {lo + 1, a}, {lo + 1, b}, col::Silver, col::Steel, col::Slate);
        spike(c, {35.5, m}, {hi - 1, a}, {hi - 1, b}, col::Silver, col::Steel, col::Slate);
    }
    c.fillRect(7, 7, 22, 22, col::Dusk);
    c.bevel(col::Dusk, col::Slate, col::Night, 2);
    // The inner panel goes on after the bevel, although it reuses the body's colour, so it stays
    // flat and gets its lit top and left edges from the two lines below.
    c.fillRect(12, 12, 12, 12, col::Night);
    c.fillRect(13, 13, 10, 10, col::Dusk);
    c.hline(13, 22, 13, col::Slate);
    c.vline(13, 13, 22, col::Slate);
    // A stud in the middle, itself spiked.
    c.fillCircle(18, 18, 3.2, col::Steel);
    c.fillCircle(17.4, 17.4, 1.6, col::Silver);
    c.set(16, 16, col::White);
    for (int x : {10, 24})
        for (int y : {10, 24}) rivet(c, x, y);
    c.outline(col::Ink);
    return c;
}

// Built from the rim inwards: the teeth, a disc over their roots, the ground ring, the cut-outs,
// then the hub. The teeth are shaded before the steel disc is added, since each shading pass is
// keyed to one colour.
PixelCanvas saw() {
    PixelCanvas c(48, 48);
    const double cx = 24, cy = 24;
    std::vector<PixelCanvas::Point> teeth;
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        // Each tooth takes 30 degrees. Its edge climbs from radius 16.5 to 23.6 over the first 24
        // and drops back in the last 6, which gives the hooked shape that shows the direction of
        // cut. The disc of radius 18 then covers the inner corners.
        const double a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 0.8) / n;
        teeth.push_back({cx + 16.5 * std::cos(a0), cy + 16.5 * std::sin(a0)});
        teeth.push_back({cx + 23.6 * std::cos(a1), cy + 23.6 * std::sin(a1)});
    }
    c.fillPolygon(teeth, col::White);
    c.shadeBall(col::White, cx, cy, 24.0, {col::Steel, col::Silver, col::Silver, col::White});
    c.fillCircle(cx, cy, 18.0, col::Steel);
    c.shadeBall(col::Steel, cx, cy, 26.0, {col::Slate, col::Steel, col::Steel, col::Silver});
    // Ground bevel: a darker band just inside the teeth.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            const double d = ellipseDistance(x, y, cx, cy, 1, 1);
            if (d > 16.0 && d < 17.5) {
                // The diagonal x + y = 48 passes through the centre and divides the ring into a
                // half towards the light and a half away from it.
                const bool lit = (x + y) < 48;
                c.set(x, y, lit ? col::Slate : col::Dusk);
            }
            if (d > 14.5 && d < 16.0 && (x + y) < 40) c.set(x, y, col::Silver);
        }
    // Three kidney cut-outs give it a spin you can read.
    for (int k = 0; k < 3; ++k) {
        const double a = 2 * kPi * k / 3 + 0.4;
        // Seven circles 0.12 radians apart merge into one curved slot: at radius 11 their centres
        // are about 1.3 pixels apart, less than their radius of 1.9. The slot spans radii 9.1 to
        // 12.9, clear of both the hub and the bright inner ring.
        for (int s = 0; s < 7; ++s) {
            const double aa = a + s * 0.12;
            c.fillCircle(cx + 11.0 * std::cos(aa), cy + 11.0 * std::sin(aa), 1.9, col::Night);
        }
    }
    // Hub and bolt.
    c.fillCircle(cx, cy, 6.0, col::Dusk);
    c.bevel(col::Dusk, col::Slate, col::Night);
    c.fillCircle(cx, cy, 2.6, col::Silver);
    c.set(23, 22, col::White);
    c.set(25, 25, col::Steel);
    c.set(24, 25, col::Steel);
    c.outline(col::Ink);
    return c;
}

// A bevelled frame surrounds a striped panel, and the corner plates are laid over both at the end.
PixelCanvas warningBlock() {
    PixelCanvas c(36, 72);
    c.fillRect(1, 1, 34, 70, col::Slate);
    c.bevel(col::Slate, col::Steel, col::Dusk, 2);
    // Hazard stripes inside the frame.
    for (int y = 5; y < 67; ++y)
        for (int x = 5; x < 31; ++x) {
            // The sum x + y is constant along a diagonal, so dividing by 6 gives slanted bands six
            // pixels wide. Sums 12 to 17 are yellow and 18 to 23 are ink.
            const int band = ((x + y) / 6) % 2;
            c.set(x, y, band == 0 ? col::Yellow : col::Ink);
        }
    for (int y = 5; y < 67; ++y)
        for (int x = 5; x < 31; ++x) {
            if (c.at(x, y) != col::Yellow) continue;
            // Remainder 5 is the last diagonal of a band, such as sum 17 in the yellow run 12 to
            // 17. Only yellow pixels get this far, so the ink bands keep their edges.
            if (((x + y) % 6) == 5) c.set(x, y, col::Amber);  // stripe edge facing away
        }
    c.strokeRect(4, 4, 28, 64, col::Night);
    // These lines replace the bottom and right sides of the dark frame just drawn. Dark above and
    // left with light below and right makes the panel look sunken, the reverse of the raised outer
    // frame.
    c.hline(5, 30, 67, col::Steel);
    c.vline(31, 5, 67, col::Steel);
    // Bolted corner plates.
    for (int x : {6, 28})
        for (int y : {6, 64}) {
            c.fillRect(x - 2, y - 2, 4, 4, col::Steel);
            c.set(x - 2, y - 2, col::Silver);
            rivet(c, x - 1, y - 1);
        }
    c.outline(col::Ink);
    return c;
}

// Hangs from its top edge, which is why paint gives it a pivot of 1.0. Seven pairs of side spikes
// lie beneath the column, while the long tip and then the mounting plate are drawn over it.
PixelCanvas spikeColumn() {
    PixelCanvas c(24, 96);
    // Mounting plate bolted to the ceiling.
    // Side spikes first so the column covers their bases.
    for (int y = 10; y < 72; y += 10) {
        spike(c, {0.5, y + 5.0}, {8.5, y + 0.5}, {8.5, y + 9.5}, col::Silver, col::Steel,
              col::Slate);
        spike(c, {23.5, y + 5.0}, {15.5, y + 0.5}, {15.5, y + 9.5}, col::Silver, col::Steel,
              col::Slate);
    }
    c.fillRect(7, 6, 10, 72, col::Dusk);
    c.bevel(col::Dusk, col::Slate, col::Night, 2);
    // Segment bands down the column.
    for (int y = 18; y < 76; y += 14) {
        c.hline(8, 15, y, col::Night);
        c.hline(8, 15, y + 1, col::Slate);
    }
    // Long tip at the bottom.
    spike(c, {12.0, 95.5}, {6.0, 77}, {18.0, 77}, col::Silver, col::Steel, col::Slate);
    // The plate is painted last and fills the full width of rows 0 to 5; the column starts
    // directly below it at row 6. The rivets at x = 3 and 19 are two pixels wide, so they mirror
    // each other on the 24-pixel plate.
    c.fillRect(0, 0, 24, 6, col::Slate);
    c.bevel(col::Slate, col::Steel, col::Night);
    rivet(c, 3, 2);
    rivet(c, 19, 2);
    c.outline(col::Ink);
    return c;
}

// A cluster of shaded balls, the base for bushes and tree crowns.
void leafBall(PixelCanvas& c, double x, double y, double r) {
    // Each ball is shaded on a layer of its own, because shading is keyed to green and would
    // otherwise recolour the green parts of balls already on the canvas. Balls added later lie in
    // front.
    PixelCanvas ball(c.width(), c.height());
    ball.fillCircle(x, y, r, col::Green);
    ball.shadeBall(col::Green, x, y, r, {col::Abyss, col::Pine, col::Pine, col::Green});
    c.blit(ball, 0, 0);
}

// Scatters small lights and shadows over finished foliage by testing random pixels. Pixels that
// are neither pine nor green are passed over, so a trunk or empty space does not start a speck.
// The random flip is drawn only on green pixels, so changing the shape underneath also shifts
// every later speck.
void leafSpecks(PixelCanvas& c, Rng& rng, int count) {
    for (int i = 0; i < count; ++i) {
        const int x = rng.range(0, c.width() - 1), y = rng.range(0, c.height() - 1);
        // The colour is read once, before any change, so a pine pixel that has just been lit
        // cannot be flipped back by the second test.
        const int v = c.at(x, y);
        if (v == col::Pine && c.at(x + 1, y) == col::Pine) {
            c.set(x, y, col::Green);
            // The shadow pixel is placed without checking what is there, so it can land just
            // outside the foliage. Callers therefore add the outline afterwards.
            c.set(x + 1, y + 1, col::Abyss);
        }
        if (v == col::Green && rng.chance(0.5)) c.set(x, y, col::Pine);
    }
}

PixelCanvas bush() {
    PixelCanvas c(64, 48);
    Rng rng(11);
    leafBall(c, 14, 34, 12);
    leafBall(c, 50, 33, 13);
    leafBall(c, 31, 24, 16);
    leafBall(c, 22, 36, 11);
    leafBall(c, 42, 37, 10);
    // Cuts the round undersides off and puts a straight strip of foliage in their place, so the
    // bush sits flat on the ground.
    c.fillRect(4, 40, 56, 8, col::None);
    c.fillRect(5, 40, 54, 7, col::Pine);
    // Where no leaf touches the strip from above, its top row is removed, which softens the
    // corners at both ends.
    for (int x = 5; x < 59; ++x)
        if (c.at(x, 39) == col::None) c.set(x, 40, col::None);
    c.hline(5, 58, 46, col::Abyss);
    leafSpecks(c, rng, 160);
    c.outline(col::Abyss);
    return c;
}

// A slate silhouette is overlaid with facets, then cracks, then moss. The silhouette runs down to
// the last row, so the rock rests directly on its bottom pivot.
PixelCanvas rock() {
    PixelCanvas c(56, 48);
    c.fillPolygon({{3, 47}, {2, 33}, {9, 20}, {20, 11}, {33, 9}, {45, 15}, {53, 28}, {54, 47}},
                  col::Slate);
    // Facets: a lit top face and a shaded right face.
    c.fillPolygon({{9, 21}, {20, 12}, {33, 10}, {44, 16}, {36, 22}, {20, 24}}, col::Steel);
    c.fillPolygon({{44, 16}, {53, 29}, {54, 47}, {40, 47}, {38, 30}, {36, 22}}, col::Dusk);
    // The highlight is the same slate as the base, so only the shadow edge of this bevel is
    // visible. It comes after the facets and works on the slate they leave uncovered.
    c.bevel(col::Slate, col::Slate, col::Dusk);
    c.line(20, 24, 24, 34, col::Dusk);
    c.line(24, 34, 22, 41, col::Dusk);
    c.line(38, 30, 30, 36, col::Night);
    c.line(12, 30, 16, 33, col::Dusk);
    // Moss on the crown.
    c.fillPolygon({{14, 17}, {22, 11}, {32, 9}, {40, 12}, {34, 14}, {24, 15}, {17, 19}}, col::Pine);
    c.hline(22, 30, 10, col::Green);
    c.set(19, 19, col::Pine);
    c.set(27, 16, col::Pine);
    c.set(35, 15, col::Pine);
    c.hline(3, 53, 47, col::Night);
    c.outline(col::Night);
    return c;
}

// Painted from the ground up. The lantern comes after the pole's bevel, and its roof comes last so
// that it overlaps the top of the lantern box.
PixelCanvas lamp() {
    PixelCanvas c(24, 96);
    // Base, pole, arm and lantern.
    c.fillRect(6, 88, 12, 8, col::Dusk);
    c.fillRect(8, 84, 8, 4, col::Dusk);
    c.fillRect(10, 24, 4, 62, col::Dusk);
    c.vline(10, 24, 85, col::Slate);
    c.vline(13, 24, 85, col::Night);
    c.bevel(col::Dusk, col::Slate, col::Night);
    // The collars run from x = 9 to 14, one pixel wider than the pole on each side, at rows 40,
    // 54, 68 and 82.
    for (int y = 40; y < 84; y += 14) c.hline(9, 14, y, col::Night);
    c.fillRect(6, 20, 12, 4, col::Night);
    c.fillRect(5, 6, 14, 14, col::Night);
    c.fillRect(7, 8, 10, 11, col::Cream);
    c.fillRect(7, 8, 10, 3, col::Tan);
    // This upright and the crossbar below divide the glass into four panes.
    c.vline(12, 8, 18, col::Night);
    c.hline(7, 16, 13, col::Night);
    c.set(8, 12, col::White);
    c.fillPolygon({{3, 7}, {12, 0.5}, {21, 7}}, col::Dusk);
    c.hline(4, 19, 6, col::Slate);
    c.fillRect(11, 0, 2, 1, col::Slate);
    c.outline(col::Night);
    return c;
}

// The post is drawn first and starts at row 18, behind the board that covers rows 6 to 26, so the
// two join without a gap.
PixelCanvas signPost() {
    PixelCanvas c(48, 56);
    c.fillRect(21, 18, 6, 38, col::Umber);
    c.vline(21, 18, 55, col::Bronze);
    c.vline(26, 18, 55, col::Cocoa);
    // Arrow board pointing right.
    c.fillPolygon({{2, 6}, {38, 6}, {46, 16}, {38, 27}, {2, 27}}, col::Bronze);
    c.hline(3, 38, 16, col::Umber);
    c.bevel(col::Bronze, col::Fawn, col::Umber);
    c.hline(4, 38, 11, col::Umber);
    c.hline(4, 38, 21, col::Umber);
    for (int x : {5, 34}) {
        c.set(x, 8, col::Cocoa);
        c.set(x, 24, col::Cocoa);
    }
    // Carved chevrons.
    for (int k = 0; k < 3; ++k) {
        // The chevrons start at x = 12, 20 and 28. Each is two strokes whose points meet on rows
        // 16 and 17, three pixels further right, in the direction of the board's tip.
        const int x = 12 + k * 8;
        c.line(x, 12, x + 3, 16, col::Cocoa);
        c.line(x + 3, 17, x, 20, col::Cocoa);
    }
    c.fillRect(17, 54, 14, 2, col::Pine);
    c.set(18, 53, col::Pine);
    c.set(29, 53, col::Pine);
    c.outline(col::Cocoa);
    return c;
}

// The trunk is finished, bevel included, before the crown goes over its upper part. Within the
// crown the small top ball is added last and so lies in front. The specks follow, and the outline
// encloses everything.
PixelCanvas tree() {
    PixelCanvas c(72, 96);
    Rng rng(23);
    // Trunk with roots.
    c.fillPolygon({{30, 95}, {31, 50}, {41, 50}, {42, 95}}, col::Umber);
    c.fillPolygon({{24, 95}, {31, 86}, {33, 95}}, col::Umber);
    c.fillPolygon({{40, 95}, {41, 86}, {48, 95}}, col::Umber);
    c.fillPolygon({{35, 62}, {50, 48}, {52, 51}, {38, 66}}, col::Umber);
    c.bevel(col::Umber, col::Bronze, col::Cocoa, 2);
    for (int y = 60; y < 94; y += 7) c.hline(33, 35, y, col::Cocoa);
    // Crown.
    leafBall(c, 36, 26, 20);
    leafBall(c, 18, 40, 14);
    leafBall(c, 54, 40, 14);
    leafBall(c, 28, 48, 11);
    leafBall(c, 46, 50, 10);
    leafBall(c, 36, 14, 12);
    leafSpecks(c, rng, 300);
    c.outline(col::Abyss);
    return c;
}

PixelCanvas pointingHand() {
    PixelCanvas c(32, 32);
    // The strings are picture rows from top to bottom, written two to a source line: 32 rows of 32
    // characters to match the canvas. The fingertip is in the second row, close to the top-centre
    // pivot that paint assigns.
    c.drawMap(0, 0,
              {
                  "................................", "..............##................",
                  ".............#ww#...............", ".............#wwl#..............",
                  ".............#wwl#..............", ".............#wwl#..............",
                  ".............#wwl#..............", ".............#wwl#..............",
                  ".............#wwl###............", ".............#wwl#ww##..........",
                  "........##...#wwl#wwl###........", ".......#ww#..#wwl#wwl#ww#.......",
                  ".......#wwl#.#wwl#wwl#wwl#......", ".......#wwll##wwlwwwlwwwl#......",
                  "........#wwlll#wwwwwwwwwl#......", "........#wwwlll#wwwwwwwwl#......",
                  ".........#wwwwlwwwwwwwwwl#......", ".........#wwwwwwwwwwwwwwl#......",
                  "..........#wwwwwwwwwwwwll#......", "..........#wwwwwwwwwwwwl#.......",
                  "...........#wwwwwwwwwwll#.......", "...........#wlwwwwwwwwl#........",
                  "............#lllllllll#.........", "............##########..........",
                  "............#BBBBBBBBB#.........", "............#cBBBBBBBv#.........",
                  "............#BBBBBBBBv#.........", "............#vvvvvvvvv#.........",
                  "............###########.........", "................................",
                  "................................", "................................",
              });
    // Press ripples beside the fingertip say "tap".
    c.drawMap(6, 0, {"..w....", "...w...", ".......", "www...."});
    c.drawMap(19, 0, {"....w..", "...w...", ".......", "...www."});
    return c;
}

// Builds a ceiling strip that repeats sideways: stones on top, a ragged lip beneath them, then
// moss. There is no overall outline, because that could show as a line at the tile joins; the ink
// is put only along the top and the lip.
PixelCanvas roof() {
    PixelCanvas c(96, 24);
    Rng rng(5);
    c.fillRect(0, 0, 96, 14, col::Night);
    // Two courses of stones; joints wrap around the tile edge.
    const int course[2][5] = {{0, 20, 38, 61, 79}, {10, 29, 50, 70, 88}};
    for (int row = 0; row < 2; ++row) {
        const int y0 = row * 7, y1 = y0 + 6;
        for (int k = 0; k < 5; ++k) {
            // The last stone ends where the first begins, one tile further on. In the second row
            // it runs from 88 to 10 + 96 = 106, and the modulo when drawing brings its tail back
            // to columns 0 to 8. Stopping at xb - 1 leaves a one-pixel joint of the dark
            // background.
            const int xa = course[row][k], xb = course[row][(k + 1) % 5] + (k == 4 ? 96 : 0);
            for (int y = y0; y < y1; ++y)
                for (int x = xa; x < xb - 1; ++x) c.set(x % 96, y, col::Dusk);
            for (int x = xa; x < xb - 1; ++x) {
                c.set(x % 96, y1 - 1, col::Night);
                if (row == 1 || y0 > 0) c.set(x % 96, y0, col::Slate);
            }
            c.set(xa % 96, y0 + 1, col::Slate);
        }
    }
    c.hline(0, 95, 0, col::Ink);
    // Lower lip of the ceiling, uneven.
    for (int x = 0; x < 96; ++x) {
        // The lip lies on row 14, 15 or 16. One term adds a pixel at scattered columns, the other
        // lowers six columns out of every eighteen.
        const int lip = 14 + ((x * 7 + 3) % 11 == 0 ? 1 : 0) + ((x / 6) % 3 == 0 ? 1 : 0);
        for (int y = 13; y < lip; ++y) c.set(x, y, col::Night);
        c.set(x, lip, col::Ink);
    }
    // Moss hanging in clumps, longest in the middle of each; positions wrap cleanly.
    const int clumps[][2] = {{2, 9},   {14, 5}, {22, 11}, {38, 6},
                             {47, 12}, {63, 7}, {73, 10}, {86, 8}};
    for (const auto& clump : clumps) {
        const int x0 = clump[0], w = clump[1];
        for (int i = 0; i < w; ++i) {
            const double hump = std::sin(kPi * (i + 0.5) / w);
            // Strand length follows half a sine wave, minus up to 3 at random and never below 1.
            // In a clump 9 wide the middle column gives 9 less the random part, so 6 to 9, while
            // the first gives 1. One random number is used per column, so inserting a clump
            // changes those after it.
            const int len = std::max(1, static_cast<int>(hump * 9.5) + rng.range(-3, 0));
            // The modulo allows a clump to cross the tile edge, although the present ones all end
            // by column 93.
            const int x = (x0 + i) % 96;
            for (int k = 0; k < len; ++k) {
                const int v = k == 0 ? col::Abyss : (k + 1 >= len ? col::Pine : col::Green);
                c.set(x, 15 + k, v);
            }
            if (i % 2 == 0 && len > 2) c.set(x, 15 + len, col::Pine);
        }
    }
    return c;
}

// The stone above the ceiling's own band, for a picture taller than the scenes are laid out
// for: three courses of stones a tile, seamless every way.
PixelCanvas roofFill() {
    PixelCanvas c(96, 24, col::Night);
    const int course[3][5] = {{0, 20, 38, 61, 79}, {10, 29, 50, 70, 88}, {4, 25, 44, 66, 83}};
    for (int row = 0; row < 3; ++row) {
        // Each course takes 8 rows, 7 of stone and 1 of joint, so three fill the 24 rows exactly
        // and the pattern also repeats vertically. The dark canvas fill supplies the joints.
        const int y0 = row * 8, y1 = y0 + 7;
        for (int k = 0; k < 5; ++k) {
            const int xa = course[row][k], xb = course[row][(k + 1) % 5] + (k == 4 ? 96 : 0);
            for (int y = y0; y < y1; ++y)
                for (int x = xa; x < xb - 1; ++x) c.set(x % 96, y, col::Dusk);
            for (int x = xa; x < xb - 1; ++x) {
                c.set(x % 96, y0, col::Slate);
                c.set(x % 96, y1 - 1, col::Night);
            }
        }
    }
    return c;
}

// The floor's base plate going on below it, for a picture taller than the scenes.
PixelCanvas floorFill() {
    PixelCanvas c(96, 24, col::Dusk);
    for (int y : {0, 12}) {
        c.hline(0, 95, y, col::Slate);
        c.hline(0, 95, y + 11, col::Night);
        // The second row starts 8 pixels later, half a panel, so its seams fall between those
        // above. Panels are 16 wide and divide the 96-pixel tile evenly.
        for (int x = (y == 0 ? 0 : 8); x < 96; x += 16) {
            c.vline(x, y + 1, y + 10, col::Night);
            rivet(c, x + 7, y + 5);
        }
    }
    return c;
}

// Draws a plate on rows 16 to 23 and a row of spikes standing on it. The spikes share their base
// line with the top of the plate, so they do not cover it.
PixelCanvas spikeFloor() {
    PixelCanvas c(96, 24);
    // Dark base plate.
    c.fillRect(0, 16, 96, 8, col::Dusk);
    c.hline(0, 95, 16, col::Slate);
    c.hline(0, 95, 23, col::Night);
    for (int x = 0; x < 96; x += 16) {
        c.vline(x, 17, 22, col::Night);
        rivet(c, x + 7, 19);
    }
    // Spikes, alternately tall and short; 12 per tile so the pattern wraps.
    for (int i = 0; i < 12; ++i) {
        // Each spike has an 8-pixel cell, and twelve cells make 96. An even count is needed for
        // the tall and short alternation to continue into the next tile.
        const double a = i * 8.0, tall = (i % 2 == 0) ? 1.0 : 6.0;
        spike(c, {a + 4.0, tall}, {a + 0.2, 16.0}, {a + 7.8, 16.0}, col::Silver, col::Steel,
              col::Slate);
    }
    // Outline the spikes only, keep the plate edges seamless.
    PixelCanvas ring = c;
    ring.outline(col::Ink);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 96; ++x)
            if (!c.opaque(x, y) && ring.opaque(x, y)) c.set(x, y, col::Ink);
    // The outline cannot see the neighbouring tile. Where column 95 is filled and column 0 is
    // empty, column 0 is inked to close the edge of the shape ending in the tile to its left.
    for (int y = 0; y < 16; ++y)
        if (!c.opaque(0, y) && c.opaque(95, y)) c.set(0, y, col::Ink);
    return c;
}

// Paints the flame first and lays the rock over its lower end. Here rx and ry are the rock's
// centre, not radii, and the trail is measured from that point.
PixelCanvas asteroid() {
    PixelCanvas c(32, 32);
    Rng rng(31);
    const double rx = 10.0, ry = 22.0;
    // Flame trail streaming up and to the right, behind the rock, with flickering tongues.
    double wobble[40];
    for (double& w : wobble) w = rng.signedUnit();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double dx = x + 0.5 - rx, dy = y + 0.5 - ry;
            // Turns the offset by 45 degrees: along grows towards the upper right, the way the
            // trail streams, and across measures sideways from its centre line.
            const double along = (dx - dy) / std::sqrt(2.0), across = (dx + dy) / std::sqrt(2.0);
            if (along < -3) continue;
            // Neighbouring pixels with the same whole value of along share one random offset, so
            // the flame varies in bands across the trail and not as single-pixel noise.
            const int slot = std::clamp(static_cast<int>(along + 4), 0, 39);
            const double width = 8.0 - along * 0.27 + 1.3 * wobble[slot];
            const double a = std::abs(across + 0.8 * std::sin(along * 0.7));
            // The first test also rejects a negative width, since a is at least 0, before the
            // division below. The second ends the trail at an uneven length.
            if (a > width || along > 25 + 2 * wobble[slot]) continue;
            // Despite its name, a lower value is hotter. At along = 12, the centre line gives 0.5
            // and is yellow, while the edge gives 0.55 + 0.5 = 1.05 and is brick.
            const double heat = 0.55 * a / width + along / 24.0;
            int colour = col::Crimson;
            if (heat < 0.35)
                colour = col::White;
            else if (heat < 0.55)
                colour = col::Yellow;
            else if (heat < 0.75)
                colour = col::Amber;
            else if (heat < 0.95)
                colour = col::Orange;
            else if (heat < 1.1)
                colour = col::Brick;
            c.set(x, y, colour);
        }
    // Flame edges burn darker.
    PixelCanvas edge = c;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (edge.opaque(x, y) && (!edge.opaque(x + 1, y) || !edge.opaque(x, y - 1) ||
                                      !edge.opaque(x - 1, y) || !edge.opaque(x, y + 1)))
                c.set(x, y, edge.at(x, y) == col::Crimson ? col::Crimson : col::Brick);
    // The rock.
    PixelCanvas rockLayer(32, 32);
    rockLayer.fillCircle(rx, ry, 6.8, col::Bronze);
    rockLayer.shadeBall(col::Bronze, rx, ry, 6.8, {col::Cocoa, col::Umber, col::Bronze, col::Clay});
    rockLayer.drawMap(6, 20, {"66.", "6..", "..."});
    rockLayer.drawMap(11, 23, {".66", "65.", "..."});
    rockLayer.drawMap(8, 25, {"6.", ".."});
    rockLayer.set(8, 17, col::Tan);
    rockLayer.set(7, 18, col::Tan);
    rockLayer.outline(col::Ink);
    c.blit(rockLayer, 0, 0);
    // Embers flying off the trail.
    c.set(29, 3, col::Amber);
    c.set(30, 9, col::Orange);
    c.set(23, 1, col::Yellow);
    return c;
}

// The sign above where an asteroid will come in: a red-rimmed yellow triangle with a bold "!",
// and a chevron under it pointing the way the rock falls. Bright on every sky, outlined in ink.
PixelCanvas asteroidWarning() {
    PixelCanvas c(24, 30);
    c.fillPolygon({{12, 0.5}, {0.5, 21.5}, {23.5, 21.5}}, col::Red);
    // A smaller triangle on top leaves the red showing only as a rim, which the edge pass below
    // relies on.
    c.fillPolygon({{12, 4.5}, {4.2, 19.0}, {19.8, 19.0}}, col::Yellow);
    // The triangle's lit left edge and shaded base.
    for (int y = 2; y < 21; ++y)
        for (int x = 0; x < 12; ++x)
            if (c.at(x, y) == col::Red && (x == 0 || c.at(x - 1, y) == col::None))
                c.set(x, y, col::Pink);
    c.hline(2, 21, 20, col::Crimson);
    c.fillRect(11, 7, 3, 7, col::Ink);
    // Restoring these two corners to yellow narrows the foot of the bar to one pixel, so the mark
    // tapers.
    c.set(11, 13, col::Yellow);
    c.set(13, 13, col::Yellow);
    c.fillRect(11, 15, 3, 2, col::Ink);
    // Chevron.
    for (int i = 0; i < 4; ++i) {
        // The two arms move inwards by a pixel per row: columns 6 to 8 and 15 to 17 on row 23,
        // then 9 to 11 and 12 to 14 on row 26, where they meet. The short bar on row 27 forms the
        // point.
        c.hline(6 + i, 8 + i, 23 + i, col::Red);
        c.hline(15 - i, 17 - i, 23 + i, col::Red);
    }
    c.fillRect(10, 27, 4, 1, col::Red);
    c.outline(col::Ink);
    return c;
}

// One star shape serves several particles, since the caller supplies the colours its three letters
// stand for.
PixelCanvas sparkle(int tip, int mid, int centre) {
    PixelCanvas c(6, 6);
    c.drawMap(0, 0, {"..tt..", "..mm..", "tmccmt", "tmccmt", "..mm..", "..tt.."},
              {{'t', tip}, {'m', mid}, {'c', centre}});
    return c;
}

}  // namespace

// Draws one frame of a turning coin: an offset edge behind, then a face squeezed to widthScale.
// The sign of edgeSide picks the side on which the edge shows, and it has no effect from a
// widthScale of 0.99 up. The radius stops one pixel short of the canvas to leave room for the
// outline.
PixelCanvas SpriteArt::coin(int size, double widthScale, int edgeSide) {
    PixelCanvas c(size, size);
    const double cx = size / 2.0, cy = size / 2.0, r = size / 2.0 - 1.0;
    // The floor of 1.5 keeps an edge-on coin visible: at size 20 and scale 0.12 the face would
    // otherwise be only 1.08 pixels in half-width.
    const double rx = std::max(1.5, r * widthScale);
    if (widthScale < 0.99) {
        const double thick = size / 10.0;
        c.fillEllipse(cx + edgeSide * thick, cy, rx, r, col::Orange);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (c.at(x, y) == col::Orange && (y % 2 == 0)) c.set(x, y, col::Bronze);
    }
    // The face gets its own layer so that its bevel and ring work on the face alone, and the blit
    // then covers all but the exposed part of the edge.
    PixelCanvas face(size, size);
    face.fillEllipse(cx, cy, rx, r, col::Amber);
    face.bevel(col::Amber, col::Yellow, col::Orange);
    // Narrow faces have no room for a ring, and the limit also keeps rx - 2.6 well above zero
    // where it is used as a divisor.
    if (rx > 4) {
        // A sunken ring: its upper-left side in shadow, lower-right catching the light.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double d = ellipseDistance(x, y, cx, cy, rx - 2.6, r - 2.6);
                if (face.at(x, y) == col::Amber && d > 0.82 && d <= 1.0)
                    face.set(
                        x, y,
                        (x + 0.5 - cx) / rx + (y + 0.5 - cy) / r < 0 ? col::Orange : col::Yellow);
            }
    }
    // Embossed bar in the middle.
    const int barW = std::max(1, static_cast<int>(std::lround(size / 10.0 * widthScale)));
    const int barH = size * 2 / 5;
    const int bx = static_cast<int>(std::floor(cx - barW / 2.0)), by = size / 2 - barH / 2;
    face.fillRect(bx, by, barW, barH, col::Yellow);
    // The shadow is shifted one pixel down and right. At size 20 the bar fills columns 9 and 10 on
    // rows 6 to 13, with its shadow on column 11 and row 14.
    face.vline(bx + barW, by + 1, by + barH, col::Orange);
    face.hline(bx + 1, bx + barW, by + barH, col::Orange);
    // Glint.
    const int gx = static_cast<int>(cx - rx * 0.55), gy = static_cast<int>(cy - r * 0.6);
    face.set(gx, gy, col::White);
    if (rx > 4) {
        face.set(gx + 1, gy, col::White);
        face.set(gx, gy + 1, col::White);
    }
    c.blit(face, 0, 0);
    c.outline(col::Ink);
    return c;
}

// Builds every picture and hands it over under its name. The pictures do not depend on one
// another, so each can be changed alone, but pivots are given as fractions of the canvas and must
// be revisited when a size or layout changes.
void SpriteArt::paint(TextureSink& sink) {
    sink.add("sprites/heart", heart(), centred());
    sink.add("sprites/coin", coin(20, 1.0, 0), centred());
    // One turn in four frames: face-on, half turned, nearly edge-on, then half turned with the
    // edge on the other side. The first frame is the same picture as the plain coin.
    const double spin[4] = {1.0, 0.55, 0.12, 0.55};
    const int side[4] = {0, 1, 1, -1};
    for (int i = 0; i < 4; ++i)
        sink.add("sprites/coin_spin_" + std::to_string(i), coin(20, spin[i], side[i]), centred());
    sink.add("sprites/coin_icon", coin(16, 1.0, 0), centred());
    sink.add("sprites/potion_heart", potion(), centred());
    sink.add("sprites/obstacle_spikes", spikesBlock(), centred());
    sink.add("sprites/obstacle_saw", saw(), centred());
    sink.add("sprites/obstacle_block", warningBlock(), centred());
    sink.add("sprites/obstacle_spike_column", spikeColumn(), {0.5, 1.0, "hazard", ""});
    sink.add("sprites/scenery_bush", bush(), standing());
    sink.add("sprites/scenery_rock", rock(), standing());
    sink.add("sprites/scenery_lamp", lamp(), standing());
    sink.add("sprites/scenery_sign", signPost(), standing());
    sink.add("sprites/scenery_tree", tree(), standing());
    sink.add("sprites/hand", pointingHand(), {0.5, 1.0, "ui", ""});
    sink.add("sprites/roof", roof(), tile(1.0));
    sink.add("sprites/floor", spikeFloor(), tile(0.0));
    sink.add("sprites/roof_fill", roofFill(), tile(0.5));
    sink.add("sprites/floor_fill", floorFill(), tile(0.5));
    // The pivot is at canvas point (11, 21), close to the rock's centre and not the middle of the
    // picture, so the sprite is placed by its rock and the flame trails off it. Canvas y counts
    // down, hence the subtraction from 1.
    sink.add("sprites/asteroid", asteroid(), {11.0 / 32.0, 1.0 - 21.0 / 32.0, "hazard", ""});
    sink.add("sprites/asteroid_warning", asteroidWarning(), {0.5, 0.5, "ui", ""});
    sink.add("sprites/particle_square", PixelCanvas(4, 4, col::White), {0.5, 0.5, "particle", ""});
    sink.add("sprites/particle_spark", sparkle(col::White, col::White, col::White),
             {0.5, 0.5, "particle", ""});
    sink.add("sprites/particle_coin", sparkle(col::Amber, col::Yellow, col::White),
             {0.5, 0.5, "particle", ""});
    PixelCanvas drop(4, 4);
    drop.drawMap(0, 0, {".R..", "RPR.", "RRRr", ".rr."});
    drop.set(2, 0, col::Red);
    sink.add("sprites/particle_injure", drop, {0.5, 0.5, "particle", ""});
}

}  // namespace tolvaro::art
