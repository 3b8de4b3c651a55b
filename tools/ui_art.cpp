/*
 * Paints the interface textures (logo, panels, buttons, icons, loading screen, banner and video
 * card) from shapes and small text maps, and hands them to a `TextureSink`. `paint` is the entry
 * point: it calls one painter per texture and passes the finished canvas on with its path, pivot
 * and manifest extras. The painters share no state, but inside each one the order of steps
 * matters. Shading picks its pixels by colour, so it usually follows the fill of that colour, and
 * the ink outline comes after the shapes it must surround. Parts that overlap others get a canvas
 * and outline of their own and are blitted on top.
 */
#include "tools/ui_art.hpp"

#include <cmath>
#include <string>

#include "tools/font_art.hpp"
#include "tools/sprite_art.hpp"

namespace tolvaro::art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The common case: pivot in the centre, kind "ui" and no extra manifest members.
TextureSink::Meta ui() {
    return {0.5, 0.5, "ui", ""};
}

// The logo letters on a 6x8 grid, strokes two cells thick.
const char* logoLetter(char c) {
    // A '|' ends a row, '#' is a filled cell and '.' an empty one. Only the letters of the logo
    // word are here, so a new word may need new cases.
    switch (c) {
        case 'T':
            return "######|######|..##..|..##..|..##..|..##..|..##..|..##..";
        case 'O':
            return ".####.|######|##..##|##..##|##..##|##..##|######|.####.";
        case 'L':
            return "##....|##....|##....|##....|##....|##....|######|######";
        case 'V':
            return "##..##|##..##|##..##|##..##|##..##|.####.|.####.|..##..";
        case 'A':
            return ".####.|######|##..##|##..##|######|######|##..##|##..##";
        case 'R':
            return "#####.|######|##..##|##..##|#####.|####..|##.##.|##..##";
        default:
            return "";
    }
}

// The logo, sized to be shown at one pixel a texel: as wide as the narrowest screen allows
// with room to spare.
PixelCanvas title() {
    const std::string word = "TOLVARO";
    constexpr int kWidth = 288, kHeight = 64;
    const int scale = 6, letterW = 6 * scale, gap = 5, depth = 5;
    PixelCanvas c(kWidth, kHeight);
    PixelCanvas mask(kWidth, kHeight);
    // Seven letters of 36 pixels with six gaps of 5 take 282, so x0 = (288 - 282) / 2 = 3. That
    // margin leaves room for the two outlines added at the end.
    const int x0 = (kWidth - (static_cast<int>(word.size()) * (letterW + gap) - gap)) / 2, y0 = 3;
    for (std::size_t i = 0; i < word.size(); ++i) {
        int gx = 0, gy = 0;
        for (const char* p = logoLetter(word[i]); *p != '\0'; ++p) {
            if (*p == '|') {
                gx = 0;
                ++gy;
                continue;
            }
            // Each cell becomes a 6x6 block in the mask. The mask holds only the letter shapes;
            // its colour is never shown, since the face below picks its own.
            if (*p == '#')
                mask.fillRect(x0 + static_cast<int>(i) * (letterW + gap) + gx * scale,
                              y0 + gy * scale, scale, scale, col::Amber);
            ++gx;
        }
    }
    // Extruded shadow below the letters.
    for (int d = depth; d >= 1; --d)
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (mask.opaque(x, y) && y + d < kHeight)
                    c.set(x, y + d, d > depth / 2 ? col::Cocoa : col::Brick);
    // Gold face: bands from light at the top to deep at the bottom, lit edges.
    const int letterH = 8 * scale;
    // With letters 48 pixels high, rows 0 to 11 are yellow, 12 to 31 amber and the rest orange.
    // Edges are looked up in the mask and not in `c`, where the shadow already fills the pixels
    // below the letters. The tests run in order of priority, so a top edge stays white even at a
    // corner.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!mask.opaque(x, y)) continue;
            const int row = y - y0;
            int v = row < letterH / 4       ? col::Yellow
                    : row < letterH * 2 / 3 ? col::Amber
                                            : col::Orange;
            if (!mask.opaque(x, y - 1))
                v = col::White;
            else if (!mask.opaque(x - 1, y))
                v = col::Yellow;
            else if (!mask.opaque(x + 1, y) || !mask.opaque(x, y + 1))
                v = col::Orange;
            c.set(x, y, v);
        }
    // A glint on the first letter.
    c.fillRect(x0 + 3, y0 + 3, 4, 3, col::White);
    // Running the outline twice makes the border two pixels thick, around letters and shadow
    // together.
    c.outline(col::Ink);
    c.outline(col::Ink);
    return c;
}

// A rounded box: outline, one-pixel highlight on top/left, shadow on bottom/right.
void box(PixelCanvas& c, int x, int y, int w, int h, int fill, int light, int dark) {
    c.fillRect(x + 1, y + 1, w - 2, h - 2, fill);
    c.hline(x + 1, x + w - 2, y + 1, light);
    c.vline(x + 1, y + 1, y + h - 2, light);
    c.hline(x + 1, x + w - 2, y + h - 2, dark);
    c.vline(x + w - 2, y + 1, y + h - 2, dark);
    // The ink sides stop one pixel short, so the four outermost corner pixels are left untouched.
    // The pixels diagonally inside them are inked below, which closes the rounded corner. Ink goes
    // on last because it must cover the ends of the highlight and shadow lines.
    c.hline(x + 1, x + w - 2, y, col::Ink);
    c.hline(x + 1, x + w - 2, y + h - 1, col::Ink);
    c.vline(x, y + 1, y + h - 2, col::Ink);
    c.vline(x + w - 1, y + 1, y + h - 2, col::Ink);
    c.set(x + 1, y + 1, col::Ink);
    c.set(x + w - 2, y + 1, col::Ink);
    c.set(x + 1, y + h - 2, col::Ink);
    c.set(x + w - 2, y + h - 2, col::Ink);
}

// The frame and the inner ring lie within 8 pixels of each edge, matching the nine-slice margins
// given in `paint`. Moving the ring further in would let it stretch with the panel.
PixelCanvas panel() {
    PixelCanvas c(48, 48);
    box(c, 0, 0, 48, 48, col::Dusk, col::Slate, col::Night);
    c.strokeRect(4, 4, 40, 40, col::Night);
    c.hline(5, 42, 5, col::Slate);  // the inner ring is lit on its far side like a groove
    // Painting the ring's four corner pixels back to the fill colour rounds it like the outer
    // frame.
    c.set(4, 4, col::Dusk);
    c.set(43, 4, col::Dusk);
    c.set(4, 43, col::Dusk);
    c.set(43, 43, col::Dusk);
    return c;
}

// A speech bubble's body, nine-sliced to fit its text; its tail is a picture of its own.
PixelCanvas bubble() {
    // The border detail is two pixels deep, inside the 4-pixel slices that `paint` declares.
    PixelCanvas c(24, 24);
    box(c, 0, 0, 24, 24, col::White, col::White, col::Silver);
    return c;
}

// The tail on the bubble's left side, pointing at the speaker; its right column lies over the
// bubble's edge and opens it.
PixelCanvas bubbleTail() {
    PixelCanvas c(12, 14);
    c.fillPolygon({{11, 3}, {11, 11}, {1, 4}}, col::White);
    // The outline is made on a copy, and only its new pixels in columns 0 to 10 are taken over.
    // Outlining `c` directly could put ink in column 11, which must stay open where the tail meets
    // the bubble.
    PixelCanvas ring = c;
    ring.outline(col::Ink);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 11; ++x)
            if (!c.opaque(x, y) && ring.opaque(x, y)) c.set(x, y, col::Ink);
    // These two pixels join the tail's outline to the bubble's left edge above and below the
    // opening.
    c.set(11, 2, col::Ink);
    c.set(11, 12, col::Ink);
    return c;
}

// Both states use the same 48x24 canvas, so swapping them does not move the button. The pressed
// box starts two rows lower but ends on the same bottom row, and its lip shrinks from three rows
// to two, so the face seems to sink.
PixelCanvas button(bool pressed) {
    PixelCanvas c(48, 24);
    if (!pressed) {
        box(c, 0, 0, 48, 24, col::Blue, col::Cyan, col::Navy);
        c.fillRect(2, 19, 44, 3, col::Navy);  // the lip below the face
        c.hline(2, 45, 18, col::Blue);
        c.hline(3, 8, 3, col::White);
        c.set(3, 4, col::White);
    } else {
        // The dark colour is passed for the light side too, which removes the raised look.
        box(c, 0, 2, 48, 22, col::Blue, col::Navy, col::Navy);
        c.hline(2, 45, 3, col::Navy);
        c.hline(2, 45, 4, col::Blue);
        c.fillRect(2, 20, 44, 2, col::Navy);
    }
    return c;
}

// Icons: a light glyph with a one-pixel ink outline and a touch of colour.
PixelCanvas finishIcon(PixelCanvas c, int region) {
    // The canvas comes in by value, so the shading and outline go onto a copy. The outline comes
    // last to surround the finished glyph.
    c.bevel(region, col::None, col::Silver);
    c.outline(col::Ink);
    return c;
}

PixelCanvas iconPlay() {
    PixelCanvas c(24, 24);
    c.fillPolygon({{6, 3}, {6, 21}, {20.5, 12}}, col::White);
    return finishIcon(c, col::White);
}

PixelCanvas iconRestart() {
    PixelCanvas c(24, 24);
    // Angles are in radians with y pointing down, so the gap from -1.2 to -0.1 lies at the upper
    // right.
    const double cx = 12, cy = 12.5, gapFrom = -1.2, gapTo = -0.1;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) {
            // Adding 0.5 measures from the pixel's centre, which keeps the ring even around its
            // middle.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            const double d = std::hypot(dx, dy), a = std::atan2(dy, dx);
            if (d >= 4.6 && d <= 8.4 && !(a > gapFrom && a < gapTo)) c.set(x, y, col::White);
        }
    // Arrow head where the ring stops, pointing on clockwise.
    const double a = gapFrom, r = 6.5;
    const double px = cx + r * std::cos(a), py = cy + r * std::sin(a);
    const double tx = -std::sin(a), ty = std::cos(a);  // clockwise tangent
    const double nx = std::cos(a), ny = std::sin(a);
    // Two base points lie 5.2 pixels inside and outside the stroke, and the tip 6.5 pixels ahead
    // along the tangent. The base is 10.4 wide against a stroke of 3.8, so it reads as an arrow.
    c.fillPolygon({{px + nx * 5.2, py + ny * 5.2},
                   {px - nx * 5.2, py - ny * 5.2},
                   {px + tx * 6.5, py + ty * 6.5}},
                  col::White);
    return finishIcon(c, col::White);
}

PixelCanvas iconCharacter() {
    PixelCanvas c(24, 24);
    c.fillEllipse(12, 22, 9, 8, col::Blue);
    // The shoulder ellipse runs off the canvas; clearing the last two rows cuts it flat and leaves
    // room for the outline underneath.
    c.fillRect(0, 22, 24, 2, col::None);
    c.bevel(col::Blue, col::Cyan, col::Navy);
    c.fillCircle(12, 9, 5.5, col::Tan);
    c.bevel(col::Tan, col::Peach, col::Fawn);
    // Hair goes on after the skin is shaded, so it covers the top of the head without being shaded
    // itself.
    c.fillEllipse(12, 5.5, 5.5, 3, col::Umber);
    c.hline(7, 16, 6, col::Umber);
    c.hline(8, 11, 4, col::Bronze);
    c.set(10, 10, col::Ink);
    c.set(14, 10, col::Ink);
    c.outline(col::Ink);
    return c;
}

PixelCanvas iconDaily() {
    // A page of a wall calendar: two rings, a red band, and its days with today marked.
    PixelCanvas c(24, 24);
    c.fillRect(2, 4, 20, 18, col::White);
    // The sheet is shaded while it is still whole; the red band then covers its top five rows and
    // gets shading of its own.
    c.bevel(col::White, col::None, col::Silver);
    c.fillRect(2, 4, 20, 5, col::Red);
    c.bevel(col::Red, col::Pink, col::Crimson);
    c.fillRect(6, 1, 2, 5, col::Steel);
    c.fillRect(16, 1, 2, 5, col::Steel);
    for (int row = 0; row < 3; ++row)
        for (int day = 0; day < 4; ++day) {
            const bool today = row == 1 && day == 2;
            // The extra `row` term adds one pixel per row, so the rows start at y = 11, 15 and 19.
            // Today, row 1 and day 2, lands at (12, 15). It is painted after the red band's
            // shading, which would otherwise pick it up by its colour.
            c.fillRect(4 + day * 4, 11 + row * 3 + (row > 0 ? row : 0), 3, 2,
                       today ? col::Red : col::Slate);
        }
    c.outline(col::Ink);
    return c;
}

PixelCanvas iconLeaderboard() {
    PixelCanvas c(24, 24);
    // The three steps start at different heights but all end at row 21, so they share one floor.
    // Each has its own colour, which lets each bevel pick out just one step.
    c.fillRect(2, 12, 7, 9, col::Silver);
    c.bevel(col::Silver, col::White, col::Steel);
    c.fillRect(9, 7, 7, 14, col::Amber);
    c.bevel(col::Amber, col::Yellow, col::Orange);
    c.fillRect(16, 15, 6, 6, col::Clay);
    c.bevel(col::Clay, col::Tan, col::Bronze);
    // Place numbers.
    c.drawMap(11, 10, {".#.", "##.", ".#.", ".#.", "###"});
    c.drawMap(4, 14, {"##.", "..#", ".#.", "###"});
    c.drawMap(18, 16, {"##", ".#", "##"});
    // Star above the winner.
    c.drawMap(10, 1, {"..w..", ".www.", "wwwww", ".w.w."}, {{'w', col::Yellow}});
    c.outline(col::Ink);
    return c;
}

PixelCanvas star(int size) {
    PixelCanvas c(size, size);
    std::vector<PixelCanvas::Point> pts;
    // The centre sits 0.8 below the middle because a star reaches further up than down: at size 24
    // the top point is 11 above it, the lower ones only about 8.9 below.
    const double cx = size / 2.0, cy = size / 2.0 + 0.8, ro = size / 2.0 - 1.0, ri = ro * 0.45;
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between outer and inner radius. Starting at -90
        // degrees puts the first point straight up.
        const double a = -kPi / 2 + i * kPi / 5;
        const double r = i % 2 ? ri : ro;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    c.fillPolygon(pts, col::Amber);
    c.shadeBall(col::Amber, cx - 1, cy - 1, ro * 1.4, {col::Orange, col::Amber, col::Yellow});
    c.set(static_cast<int>(cx) - 2, static_cast<int>(cy) - 3, col::White);
    c.set(static_cast<int>(cx) - 1, static_cast<int>(cy) - 3, col::White);
    c.outline(col::Ink);
    return c;
}

PixelCanvas iconSocial() {
    PixelCanvas c(24, 24);
    // Two chatting bubbles: a back one in blue, a front one in white with a heart.
    c.fillEllipse(15, 8, 7.5, 6, col::Cyan);
    c.fillPolygon({{17, 12}, {22, 16.5}, {13, 13}}, col::Cyan);
    c.bevel(col::Cyan, col::None, col::Blue);
    for (int x : {13, 16, 19}) c.set(x, 7, col::Navy);
    // The front bubble is outlined on its own canvas, so its ink line also runs where it overlaps
    // the back bubble. On a shared canvas only the joint silhouette would get an outline.
    PixelCanvas front(24, 24);
    front.fillEllipse(9.5, 12.5, 8.5, 6.5, col::White);
    front.fillPolygon({{4, 16}, {2.5, 22.5}, {10, 18}}, col::White);
    front.bevel(col::White, col::None, col::Silver);
    front.drawMap(6, 9, {".R.R.", "RRRRR", ".RRR.", "..R.."});
    front.set(7, 10, col::Pink);
    front.outline(col::Ink);
    c.outline(col::Ink);
    c.blit(front, 0, 0);
    return c;
}

PixelCanvas iconShare() {
    PixelCanvas c(24, 24);
    // An open tray with an arrow rising out of it.
    c.fillRect(2, 11, 4, 11, col::Silver);
    c.fillRect(2, 18, 20, 4, col::Silver);
    c.fillRect(18, 11, 4, 11, col::Silver);
    // Shading waits until all three parts of the tray are filled, so they are treated as one
    // silver shape with no seams.
    c.bevel(col::Silver, col::White, col::Steel);
    // As with the chat bubbles, a separate canvas gives the arrow a full outline across the tray.
    PixelCanvas arrow(24, 24);
    arrow.fillRect(10, 7, 4, 9, col::White);
    arrow.fillPolygon({{4.5, 9}, {12, 1}, {19.5, 9}}, col::White);
    arrow.bevel(col::White, col::None, col::Silver);
    arrow.outline(col::Ink);
    c.outline(col::Ink);
    c.blit(arrow, 0, 0);
    return c;
}

PixelCanvas iconVideo() {
    PixelCanvas c(24, 24);
    c.fillRect(1, 4, 22, 16, col::Dusk);
    c.hline(1, 22, 4, col::Slate);
    // Steps of 4 give five film holes, at x = 3, 7, 11, 15 and 19, along both the upper and lower
    // edge.
    for (int x = 3; x < 22; x += 4) {
        c.fillRect(x, 6, 2, 2, col::White);
        c.fillRect(x, 16, 2, 2, col::White);
    }
    c.fillRect(2, 9, 20, 6, col::Night);
    c.fillPolygon({{9, 8}, {9, 16}, {16, 12}}, col::Yellow);
    c.set(9, 9, col::White);
    c.outline(col::Ink);
    return c;
}

PixelCanvas iconBack() {
    PixelCanvas c(24, 24);
    // The points run from the tip over the upper barb, around the shaft and back by the lower
    // barb, mirrored about y = 12.
    c.fillPolygon({{2, 12}, {11, 3}, {11, 8}, {21, 8}, {21, 16}, {11, 16}, {11, 21}}, col::White);
    return finishIcon(c, col::White);
}

PixelCanvas iconPause() {
    PixelCanvas c(24, 24);
    // Two bars of 4 pixels with a gap of 4 leave 6 pixels free on each side, so the glyph is
    // centred.
    c.fillRect(6, 4, 4, 16, col::White);
    c.fillRect(14, 4, 4, 16, col::White);
    return finishIcon(c, col::White);
}

// A speaker: the box and the cone, facing right.
PixelCanvas speaker() {
    // Returned without shading or outline, because both sound icons still add to it and must
    // outline the whole picture.
    PixelCanvas c(24, 24);
    c.fillRect(2, 9, 4, 6, col::White);
    c.fillPolygon({{5, 9}, {12, 3}, {12, 21}, {5, 15}}, col::White);
    return c;
}

PixelCanvas iconSoundOn() {
    PixelCanvas c = speaker();
    // Two waves in front of the cone.
    for (int y = 0; y < 24; ++y)
        for (int x = 13; x < 24; ++x) {
            // The waves are two bands of circles around (10, 12), a point inside the cone.
            // Starting the loop at column 13 keeps just the arcs to the right of the speaker.
            const double d = std::hypot(x + 0.5 - 10, y + 0.5 - 12);
            if ((d >= 4.6 && d <= 6.2) || (d >= 8.2 && d <= 9.8)) c.set(x, y, col::Cyan);
        }
    c.bevel(col::White, col::None, col::Silver);
    c.outline(col::Ink);
    return c;
}

PixelCanvas iconSoundOff() {
    PixelCanvas c = speaker();
    c.bevel(col::White, col::None, col::Silver);
    // A red cross where the waves would be.
    for (int i = 0; i < 8; ++i) {
        // The two diagonals run in opposite directions over the same rows: at i = 0 the blocks sit
        // at y = 8 and 15, at i = 7 at y = 15 and 8. Blocks of 2x2 make the strokes thick enough
        // to close the steps.
        c.fillRect(14 + i, 8 + i, 2, 2, col::Red);
        c.fillRect(14 + i, 15 - i, 2, 2, col::Red);
    }
    c.outline(col::Ink);
    return c;
}

PixelCanvas loading() {
    PixelCanvas c(160, 90, col::Night);
    // A few distant stars.
    const int stars[][2] = {{12, 30}, {34, 60}, {140, 24}, {150, 70}, {120, 82},
                            {22, 80}, {70, 20}, {100, 40}, {130, 50}, {46, 36}};
    for (const auto& s : stars) c.set(s[0], s[1], col::Dusk);
    // Stone ceiling band with moss.
    c.fillRect(0, 0, 160, 8, col::Dusk);
    for (int x = 0; x < 160; x += 16) c.vline(x, 0, 7, col::Night);
    c.hline(0, 159, 8, col::Ink);
    // The remainder varies the strands without random numbers: x = 3, 10, 17 and 24 give 3, 2, 1
    // and 0, so they are four pixels down to one long.
    for (int x = 3; x < 160; x += 7) c.vline(x, 9, 9 + (x * 5) % 4, col::Pine);
    // A rope swinging a coin.
    c.fillRect(79, 8, 3, 2, col::Steel);
    // Two parallel lines, one lighter and one darker, give the rope its thickness. The coin is
    // blitted afterwards and covers the rope's lower end.
    c.line(80, 10, 62, 36, col::Tan);
    c.line(81, 10, 63, 36, col::Fawn);
    c.blit(SpriteArt::coin(16, 1.0, 0), 55, 34);
    // Swoosh lines behind the swing.
    c.line(42, 34, 48, 42, col::Dusk);
    c.line(46, 30, 52, 38, col::Dusk);
    const std::string text = "LOADING";
    const int tw = FontArt::textWidth(text, 2);
    FontArt::drawOutlinedText(c, (160 - tw) / 2, 52, text, col::White, col::Ink, 2);
    // Progress pips.
    for (int i = 0; i < 3; ++i) {
        // The framed pips span x = 67 to 92, which centres the row on the 160-pixel screen.
        const int x = 68 + i * 9;
        c.fillRect(x, 78, 6, 6, i == 0 ? col::Cyan : i == 1 ? col::Blue : col::Navy);
        c.strokeRect(x - 1, 77, 8, 8, col::Ink);
    }
    return c;
}

PixelCanvas banner() {
    PixelCanvas c(128, 32);
    box(c, 0, 0, 128, 32, col::Plum, col::Mauve, col::Cocoa);
    // Diagonal stripes 4 pixels wide repeat every 12 pixels of x + y. The colour test limits them
    // to the plain fill, so the box's border lines survive.
    for (int y = 2; y < 30; ++y)
        for (int x = 2; x < 126; ++x)
            if (c.at(x, y) == col::Plum && ((x + y) / 4) % 3 == 0) c.set(x, y, col::Mauve);
    // Gamepad.
    PixelCanvas pad(128, 32);
    pad.fillRect(7, 10, 20, 12, col::Silver);
    pad.fillRect(5, 13, 24, 8, col::Silver);
    pad.bevel(col::Silver, col::White, col::Steel);
    pad.fillRect(10, 14, 4, 2, col::Night);
    pad.fillRect(11, 13, 2, 4, col::Night);
    pad.set(22, 13, col::Neon);
    pad.set(24, 15, col::Lime);
    pad.set(20, 15, col::Blue);
    pad.set(22, 17, col::Amber);
    pad.outline(col::Ink);
    c.blit(pad, 0, 0);
    // "MORE GAMES", tall letters with a shadow.
    const std::string text = "MORE GAMES";
    // The text is drawn once at normal size, then stretched from 10 to 20 rows with its width
    // kept, which makes the letters tall and narrow.
    PixelCanvas word(FontArt::textWidth(text) + 1, 10);
    FontArt::drawText(word, 0, 0, text, col::White);
    PixelCanvas tall(word.width() * 1, 20);
    tall.blitScaled(word, 0, 0, word.width(), 20);
    PixelCanvas shadow = tall;
    shadow.replace(col::White, col::Ink);
    const int tx = 34, ty = 5;
    // The ink copy goes down first, one pixel right and down, so the white letters cover all but
    // its edge.
    c.blit(shadow, tx + 1, ty + 1);
    c.blit(tall, tx, ty);
    // The tall copy serves as a mask: letter pixels from row 12 down turn yellow, giving two-toned
    // text without touching the shadow.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < tall.width(); ++x)
            if (tall.opaque(x, y) && y >= 12) c.set(tx + x, ty + y, col::Yellow);
    // Go arrow in a round badge.
    PixelCanvas go(128, 32);
    go.fillCircle(110, 16, 9, col::Amber);
    go.bevel(col::Amber, col::Yellow, col::Orange);
    go.fillPolygon({{107, 10}, {107, 22}, {116, 16}}, col::White);
    go.outline(col::Ink);
    c.blit(go, 0, 0);
    return c;
}

PixelCanvas videoCard() {
    PixelCanvas c(160, 90, col::Ink);
    // The "video": a tiny landscape.
    c.fillRect(4, 4, 152, 70, col::Navy);
    c.fillRect(4, 4, 152, 22, col::Night);
    // Rows 26 to 33 mix the two sky colours, softening the line where the dark upper sky ends.
    c.dither(col::Navy, col::Night, 4, 26, 152, 8, 8);
    c.fillCircle(122, 30, 10, col::Amber);
    c.fillCircle(122, 30, 7, col::Yellow);
    for (int x = 4; x < 156; ++x) {
        // Two sine waves of different lengths make uneven hills. Their sum stays within 8 of row
        // 56, so the ground starts between rows 48 and 64 and always above the picture's end at
        // row 74. At x = 4 the sum is about 3.4, so the top is 59.
        const int top =
            56 + static_cast<int>(std::lround(5 * std::sin(x * 0.07) + 3 * std::sin(x * 0.19)));
        for (int y = top; y < 74; ++y) c.set(x, y, y == top ? col::Green : col::Pine);
    }
    // The bottom strip, where the card draws its live player bar.
    c.fillRect(4, 76, 152, 10, col::Night);
    // The two frames are drawn last, ink on the outermost pixels and a lighter line just inside.
    c.strokeRect(0, 0, 160, 90, col::Ink);
    c.strokeRect(1, 1, 158, 88, col::Dusk);
    return c;
}

}  // namespace

// Each path must be unique, since the sink refuses a second canvas under the same one. The
// nine-slice margins are written by hand here and must follow any change to the border widths in
// the painters.
void UiArt::paint(TextureSink& sink) {
    sink.add("sprites/title", title(), ui());
    sink.add("sprites/panel", panel(), {0.5, 0.5, "ui", "\"nineSlice\": [8, 8, 8, 8]"});
    sink.add("sprites/dialog_bubble", bubble(), {0.5, 0.5, "ui", "\"nineSlice\": [4, 4, 4, 4]"});
    // A pivot of 1.0 puts the anchor on the tail's right edge, the side that meets the bubble.
    sink.add("sprites/dialog_tail", bubbleTail(), {1.0, 0.5, "ui", ""});
    sink.add("sprites/button", button(false), {0.5, 0.5, "ui", "\"nineSlice\": [6, 6, 6, 6]"});
    sink.add("sprites/button_pressed", button(true),
             {0.5, 0.5, "ui", "\"nineSlice\": [6, 6, 6, 6]"});
    sink.add("sprites/icon_play", iconPlay(), ui());
    sink.add("sprites/icon_restart", iconRestart(), ui());
    sink.add("sprites/icon_character", iconCharacter(), ui());
    sink.add("sprites/icon_leaderboard", iconLeaderboard(), ui());
    sink.add("sprites/icon_daily", iconDaily(), ui());
    sink.add("sprites/icon_review", star(24), ui());
    sink.add("sprites/icon_social", iconSocial(), ui());
    sink.add("sprites/icon_share", iconShare(), ui());
    sink.add("sprites/icon_video", iconVideo(), ui());
    sink.add("sprites/icon_back", iconBack(), ui());
    sink.add("sprites/icon_pause", iconPause(), ui());
    sink.add("sprites/icon_sound_on", iconSoundOn(), ui());
    sink.add("sprites/icon_sound_off", iconSoundOff(), ui());
    sink.add("sprites/loading", loading(), ui());
    sink.add("sprites/banner_default", banner(), ui());
    sink.add("sprites/video_card", videoCard(), ui());
}

}  // namespace tolvaro::art
