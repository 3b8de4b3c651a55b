/*
 * Draws pixel-art characters from a table of looks and hands the images to a TextureSink. cast()
 * builds the looks; face(), backHead(), torso(), arm() and leg() turn a Look into small cell grids
 * by painting a shaded base, adding details and outlining last, so call order decides what stays
 * visible. A look with a slash in its name becomes one atlas, where atlasOf() scales the grids
 * into the rectangles of CharacterArt::regions(); other looks become separate head, body, arm and
 * leg images. The same regions feed the JSON sent with an atlas and figurePreview(), which cuts an
 * atlas up again to assemble a standing figure.
 */
#include "tools/character_art.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/rng.hpp"

namespace tolvaro::art {

namespace {

// Regions are fractions of this size, so it also fixes the scale of a cell: a region 0.12 wide is
// 60 pixels, and a 12-cell grid painted into it gets 5 pixels per cell. Another size can break
// that whole-number ratio.
constexpr int kAtlasSize = 500;

// cast() fills this by position, so the order light, mid, dark must stay. Look::backFill uses a
// negative mid to mean "not set", which is why backHead() tests that member alone.
struct Shades {
    int light, mid, dark;
};

// eyes() draws these styles at fixed cells of the 14x12 face grid, before the overlay goes on.
// None leaves the area bare for looks whose overlay paints something there, as the visor of the
// astronaut does.
enum class Eyes { Dots, Sleepy, Angry, Sunglasses, Sockets, Visor, Patch, Zombie, Lashes, None };
enum class Mouth { Smile, Smirk, Grin, Shout, Fangs, Lips, Flat, Teeth, Grille, Stitched, None };
enum class Top {
    Hoodie,
    Checked,
    Leather,
    Flannel,
    BandShirt,
    Robe,
    Dress,
    Gi,
    Robot,
    Coat,
    Suit,
    Torn,
    Glam,
    Tee,
    Vest,
    Tunic
};
// Applies to the shirt in torso() and the sleeve in arm(). leg() paints its base as Plain whatever
// the look asks for, so trousers get texture only through the Leg style.
enum class Pattern { Plain, Gingham, Tartan, Sparkle, Rags };
// Besides the colours of the hand, Metal changes the limb above it: arm() then paints the part
// below a short sleeve in shirt shades instead of skin.
enum class Hand { Skin, Glove, Metal, Bone, Wrap };
enum class Leg { Jeans, Ripped, Robe, Stockings, TallBoots, Wraps, Metal, Suit, Tatters, Flares };

// One character as data: the drawing functions read it and never change it. The members up to the
// back overlay drive face() and backHead(), the rest torso(), arm() and leg(). The overlay rows
// are pointers to string literals, which live for the whole program, so copying a Look into the
// vector of cast() is fine.
struct Look {
    // More than a label: a slash in it makes paint() emit an atlas instead of single pieces, its
    // length seeds the random-looking patterns, and leg() searches it for "country" to add a spur.
    // Renaming a look can therefore change its picture.
    std::string name;
    Shades skin;
    Shades hair;
    Shades hat;
    Shades accent;
    int headTop = 2;  // first skin row of the 14x12 face grid
    bool ears = true;
    bool nose = true;
    bool blush = false;
    Eyes eyes = Eyes::Dots;
    Mouth mouth = Mouth::Smile;
    std::vector<const char*> face;  // 14x12 overlay: hair, hats, masks (see overrides())
    int backHairBottom = 6;         // last face row the hair covers at the back of the head
    Shades backFill{-1, -1, -1};    // colour of the back of the head where not hair; -1 = hair
    std::string backDrop;           // overlay letters that only exist on the front
    std::vector<const char*> back;  // extra 12x12 overlay on the back of the head

    Top top = Top::Tee;
    Shades shirt;
    Pattern pattern = Pattern::Plain;
    Shades inner;         // undershirt, lining or panel colours
    double sleeve = 1.0;  // share of the arm covered by the sleeve
    int cuff = col::None;
    Hand hand = Hand::Skin;
    bool studs = false;

    Leg leg = Leg::Jeans;
    Shades pants;
    Shades shoes;
};

// Binds overlay letters to the colours of this look, so the same map syntax works for different
// palettes: H, h, L are hair, T, t, E hat, S, k, K skin and X, x, Z accent, in the order mid,
// dark, light. Letters not listed here, such as 'w' or '#', are left to drawMap() to resolve.
PixelCanvas::Overrides overrides(const Look& l) {
    return {{'H', l.hair.mid},   {'h', l.hair.dark},  {'L', l.hair.light},  {'T', l.hat.mid},
            {'t', l.hat.dark},   {'E', l.hat.light},  {'S', l.skin.mid},    {'k', l.skin.dark},
            {'K', l.skin.light}, {'X', l.accent.mid}, {'x', l.accent.dark}, {'Z', l.accent.light}};
}

// ---------------------------------------------------------------- heads

void skinHead(PixelCanvas& c, const Look& l, int xShift) {
    // The skull spans columns 2 to 11, narrowed to 3 to 10 on its top row and row 9, and to 4 to 9
    // on row 10, which rounds it without curve maths. Starting at headTop leaves the rows above
    // free for hats and hair from the overlay.
    for (int r = l.headTop; r <= 10; ++r) {
        int a = 2, b = 11;
        if (r == l.headTop || r == 9) a = 3, b = 10;
        if (r == 10) a = 4, b = 9;
        for (int x = a; x <= b; ++x) c.set(x + xShift, r, l.skin.mid);
        c.set(b + xShift, r, l.skin.dark);
        // The highlight skips the top row and stops at row 7, so the rounded crown and the jaw
        // keep the mid tone on their left side.
        if (r > l.headTop && r < 8) c.set(a + xShift, r, l.skin.light);
    }
    // Repaints the whole chin row dark after the loop had filled it with mid, giving the shadow
    // under the jaw.
    c.hline(4 + xShift, 9 + xShift, 10, l.skin.dark);
    // The ears sit one cell outside the skull at columns 1 and 12. With the shift of -1 used by
    // backHead() they land on 0 and 11, the outermost columns of its 12-wide canvas, so a larger
    // shift would lose one.
    if (l.ears) {
        c.set(1 + xShift, 5, l.skin.mid);
        c.set(1 + xShift, 6, l.skin.dark);
        c.set(12 + xShift, 5, l.skin.dark);
        c.set(12 + xShift, 6, l.skin.dark);
    }
}

void eyes(PixelCanvas& c, const Look& l) {
    const int ink = col::Ink;
    // Cells are absolute positions in the face grid and ignore headTop, so a look that lowers its
    // crown must still leave rows 4 to 6 as face. The switch has no default, which lets compilers
    // that check enum switches point out a new style that lacks a case.
    switch (l.eyes) {
        case Eyes::Dots:
            for (int x : {4, 9}) c.vline(x, 5, 6, ink);
            break;
        case Eyes::Lashes:
            for (int x : {4, 9}) c.vline(x, 5, 6, ink);
            c.set(3, 5, ink);
            c.set(10, 5, ink);
            c.set(4, 4, l.accent.light);
            c.set(9, 4, l.accent.light);
            break;
        case Eyes::Sleepy:
            for (int x : {4, 9}) {
                c.set(x, 5, l.skin.dark);
                c.set(x, 6, ink);
            }
            break;
        case Eyes::Angry:
            c.set(3, 4, ink);
            c.set(4, 4, ink);
            c.set(5, 5, ink);
            c.set(10, 4, ink);
            c.set(9, 4, ink);
            c.set(8, 5, ink);
            c.set(4, 6, ink);
            c.set(9, 6, ink);
            break;
        case Eyes::Sunglasses:
            // Row 5 runs unbroken across both lenses and forms the bridge; row 6 leaves columns 6
            // and 7 open, which separates the lenses. The white and dusk glints must come after
            // the ink or they would be painted over.
            c.hline(2, 11, 5, ink);
            c.hline(2, 5, 6, ink);
            c.hline(8, 11, 6, ink);
            c.set(3, 5, col::White);
            c.set(9, 5, col::White);
            c.set(4, 6, col::Dusk);
            c.set(10, 6, col::Dusk);
            break;
        case Eyes::Sockets:
            c.fillRect(4, 5, 2, 2, ink);
            c.fillRect(8, 5, 2, 2, ink);
            c.set(5, 6, col::Neon);
            c.set(8, 6, col::Neon);
            // These two cells are the nose hole of the skull, which is why mouth() skips its own
            // nose for this eye style even when the look asks for one.
            c.set(6, 7, ink);
            c.set(7, 7, ink);
            break;
        case Eyes::Visor:
            // The dark panel goes first and the cyan and dusk cells on top of it; in the other
            // order the fill would erase them.
            c.fillRect(2, 4, 10, 3, col::Night);
            c.hline(4, 5, 5, col::Cyan);
            c.hline(8, 9, 5, col::Cyan);
            c.set(3, 4, col::Dusk);
            c.set(4, 4, col::Dusk);
            break;
        case Eyes::Patch:
            c.vline(4, 5, 6, ink);
            c.fillRect(8, 5, 3, 2, ink);
            c.set(8, 5, col::Night);
            break;
        case Eyes::Zombie:
            c.set(4, 5, col::White);
            c.set(4, 6, ink);
            c.set(9, 5, col::Crimson);
            c.set(9, 6, ink);
            c.set(10, 6, col::Yellow);
            break;
        case Eyes::None:
            break;
    }
}

void mouth(PixelCanvas& c, const Look& l) {
    const int ink = col::Ink;
    switch (l.mouth) {
        case Mouth::Smile:
            c.set(5, 8, ink);
            c.set(8, 8, ink);
            c.hline(6, 7, 9, ink);
            break;
        case Mouth::Smirk:
            c.hline(6, 7, 9, ink);
            c.set(8, 8, ink);
            break;
        case Mouth::Grin:
            // Ink covers columns 5 to 8 and white then replaces 6 and 7, which leaves the ink at 5
            // and 8 as the corners of the mouth.
            c.hline(5, 8, 8, ink);
            c.hline(6, 7, 8, col::White);
            c.hline(6, 7, 9, ink);
            break;
        case Mouth::Shout:
            c.hline(6, 7, 8, ink);
            c.hline(6, 7, 9, col::Crimson);
            c.set(5, 8, ink);
            c.set(8, 8, ink);
            break;
        case Mouth::Fangs:
            c.hline(5, 8, 8, col::Crimson);
            c.set(5, 9, col::White);
            c.set(8, 9, col::White);
            break;
        case Mouth::Lips:
            c.hline(6, 7, 8, l.accent.mid);
            c.set(6, 9, l.accent.dark);
            c.set(7, 9, l.accent.dark);
            break;
        case Mouth::Flat:
            c.hline(6, 7, 8, ink);
            break;
        case Mouth::Teeth:
            c.hline(4, 9, 8, col::White);
            c.set(5, 8, ink);
            c.set(8, 8, ink);
            c.hline(5, 8, 9, ink);
            break;
        case Mouth::Grille:
            // The alternation starts on an even column, so 4, 6 and 8 are silver and 5, 7 and 9
            // night.
            for (int x = 4; x <= 9; ++x) c.set(x, 8, x % 2 ? col::Night : col::Silver);
            c.hline(4, 9, 9, col::Slate);
            break;
        case Mouth::Stitched:
            c.hline(4, 9, 8, ink);
            c.set(5, 9, col::White);
            c.set(8, 9, col::White);
            c.set(6, 7, ink);
            c.set(8, 7, ink);
            break;
        case Mouth::None:
            break;
    }
    // Nose and blush are drawn here, after the mouth, and so win where cells coincide. With
    // Mouth::Stitched the nose fills column 7 of row 7, between the stitch ends at 6 and 8.
    if (l.nose && l.eyes != Eyes::Sockets) c.set(7, 7, l.skin.dark);
    if (l.blush) {
        c.set(3, 7, col::Pink);
        c.set(10, 7, col::Pink);
    }
}

// Layers the head from the inside out. The overlay follows the eyes and mouth so that hair, hats
// and masks can hide them: the glam fringe, for example, covers the lid colour that Eyes::Lashes
// put at columns 4 and 9 of row 4. The outline comes last so that it takes in the overlay too.
PixelCanvas face(const Look& l) {
    PixelCanvas c(14, 12);
    skinHead(c, l, 0);
    eyes(c, l);
    mouth(c, l);
    c.drawMap(0, 0, l.face, overrides(l));
    c.outline(col::Ink);
    return c;
}

// Reuses the skull and the front overlay, without eyes or mouth, and then turns the area of the
// face into hair, hood or helmet. Its canvas is 12 cells wide where the front has 14, so the skull
// is shifted one column left to match the cropped overlay.
PixelCanvas backHead(const Look& l) {
    PixelCanvas c(12, 12);
    skinHead(c, l, -1);
    PixelCanvas::Overrides swaps = overrides(l);
    // A look without its own backFill closes the head with hair. Hooded, masked and helmeted looks
    // set it to their hat or skin shades, so the back takes the material of the headgear instead.
    const Shades fill = l.backFill.mid >= 0 ? l.backFill : l.hair;
    // Front-only details are recoloured rather than removed: a dropped letter still paints its
    // cells, but in the mid fill tone, which lets the shading pass below pick them up like the
    // rest of the fill.
    for (char dropped : l.backDrop) swaps.push_back({dropped, fill.mid});
    PixelCanvas front(14, 12);
    front.drawMap(0, 0, l.face, swaps);
    // Cropping from column 1 moves the overlay left by one, the same shift the skull got, so front
    // column 11 lands on back column 10 together with the edge of the skull.
    c.blit(front.crop(1, 0, 12, 12), 0, 0);
    // Hair (or hood, helmet, mask) closes over where the face was.
    const std::vector<int> skin = {l.skin.light, l.skin.mid, l.skin.dark};
    // The last covered row is a property of the look: 10 closes the head down to the chin, 4
    // leaves the zombie's neck and jaw in skin colour, and -1 skips this loop and the next one, so
    // the punk stays bald. Cells are recognised by colour value alone, so an overlay cell that
    // happens to use a skin colour is filled as well.
    for (int y = 0; y <= l.backHairBottom; ++y)
        for (int x = 0; x < 12; ++x)
            if (std::find(skin.begin(), skin.end(), c.at(x, y)) != skin.end())
                c.set(x, y, fill.mid);
    // Strands and a lit crown.
    for (int y = 0; y <= l.backHairBottom; ++y)
        for (int x = 0; x < 12; ++x) {
            // Works on cells that hold the plain fill tone, so overlay highlights survive. The
            // branches are tried in order: columns 9 and up become shadow, the upper left becomes
            // light, and what remains can get hair strands. On rows 4 and 5 those fall on columns
            // 4 and 7; from row 6 on, column 1 joins them. A set backFill has no strands, because
            // hoods and helmets are smooth.
            if (c.at(x, y) != fill.mid) continue;
            if (x >= 9)
                c.set(x, y, fill.dark);
            else if (x <= 2 && y <= 5)
                c.set(x, y, fill.light);
            else if (y >= 4 && x % 3 == 1 && l.backFill.mid < 0)
                c.set(x, y, fill.dark);
        }
    // Drawn after the fill and shading so that its details, such as knots, straps or a rear panel,
    // are neither filled nor shaded over. Its coordinates are those of the 12-wide back, one
    // column less than in the front overlay.
    c.drawMap(0, 0, l.back, overrides(l));
    c.outline(col::Ink);
    return c;
}

// ---------------------------------------------------------------- clothes

int patterned(Pattern p, const Shades& s, int x, int y, int seed) {
    switch (p) {
        case Pattern::Plain:
            return s.mid;
        case Pattern::Gingham: {
            // Counts how many coordinates are even, which gives the overlapping bands of the
            // weave. Cell (2,4) scores 2 and is dark, (3,4) scores 1 and is mid, (3,5) scores 0
            // and is white.
            const int tone = (x % 2 == 0) + (y % 2 == 0);
            return tone == 2 ? s.dark : tone == 1 ? s.mid : col::White;
        }
        case Pattern::Tartan: {
            // Vertical stripes fall on columns 1, 5, 9 and horizontal ones on rows 2, 6, 10 and so
            // on. The crossing must be tested first, since the next test would otherwise make it
            // crimson too: (5,6) is cocoa, (5,7) and (4,6) are crimson.
            const bool vx = x % 4 == 1, hy = y % 4 == 2;
            if (vx && hy) return col::Cocoa;
            if (vx || hy) return col::Crimson;
            return (x + y) % 2 ? s.mid : s.mid;
        }
        case Pattern::Sparkle: {
            // A position hash in unsigned arithmetic, where wrap-around is well defined; the same
            // products in int could overflow, which is undefined behaviour. White is tested first,
            // so a hash divisible by both 19 and 29 is white.
            const unsigned h = static_cast<unsigned>(x) * 73856093u ^
                               static_cast<unsigned>(y) * 19349663u ^
                               static_cast<unsigned>(seed) * 83492791u;
            if (h % 19 == 0) return col::White;
            if (h % 29 == 0) return col::Yellow;
            return s.mid;
        }
        case Pattern::Rags: {
            // The literals are unsigned, so x, y and seed are converted and the products wrap
            // instead of overflowing as signed values. Roughly one cell in eleven becomes a cocoa
            // stain.
            const unsigned h = static_cast<unsigned>(x * 2654435761u ^ y * 40503u ^ seed);
            if (h % 11 == 0) return col::Cocoa;
            return s.mid;
        }
    }
    return s.mid;
}

// A clothed rectangle: outline ring, patterned fill, lit top-left edge, shaded bottom-right.
void cloth(PixelCanvas& c, int x0, int y0, int x1, int y1, const Shades& s, Pattern p, int seed) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int v = patterned(p, s, x, y, seed);
            // A lit edge would cut into the rhythm of checks, so Gingham and Tartan keep their
            // pattern on the top and left edge. The dark test comes afterwards and wins at the
            // top-right and bottom-left corners, whichever pattern is in use.
            if (x == x0 || y == y0)
                v = (p == Pattern::Plain || p == Pattern::Sparkle || p == Pattern::Rags) ? s.light
                                                                                         : v;
            if (x == x1 || y == y1) v = s.dark;
            c.set(x, y, v);
        }
}

// Paints a cell and its mirror image about the vertical axis; on a canvas 12 wide, column 1 pairs
// with column 10.
void mirrorSet(PixelCanvas& c, int x, int y, int colour) {
    c.set(x, y, colour);
    c.set(c.width() - 1 - x, y, colour);
}

// The two buckle cells are centred only for an even width: 5 and 6 on a canvas 12 wide. Passing
// the strap colour as the buckle gives a plain belt, which torso() uses for back views.
void belt(PixelCanvas& c, int y, int strap, int buckle) {
    const int w = c.width();
    c.hline(1, w - 2, y, strap);
    c.set(w / 2 - 1, y, buckle);
    c.set(w / 2, y, buckle);
}

// Figure is a front view with its two upper corners cut away to round the shoulders. It is painted
// into the "body-figure" region, the one figurePreview() uses.
enum class View { Front, Back, Figure };

// Paints a full garment first and then lets the chosen style paint over it. Positions derive from
// w and h because it is called with 12x19, 14x18 and 16x24 cells, though some details sit at fixed
// rows near the neck. The widths must stay even for the middle pair of columns to be centred.
PixelCanvas torso(const Look& l, int w, int h, View view) {
    PixelCanvas c(w, h);
    // The offset of 3 gives the back other sparkles or stains than the front of the same look.
    const int seed = static_cast<int>(l.name.size()) * 7 + (view == View::Back ? 3 : 0);
    const bool front = view != View::Back;
    const int cx = w / 2;  // columns cx-1 and cx are the middle pair
    cloth(c, 1, 1, w - 2, h - 2, l.shirt, l.pattern, seed);
    if (view == View::Figure) {
        c.set(1, 1, col::None);
        c.set(w - 2, 1, col::None);
    }
    const Shades& s = l.shirt;
    const Shades& in = l.inner;
    const int bottom = h - 2;
    // Opens a V at the collar that loses one cell on each side per row. neck(3, ...) on a width of
    // 12 covers columns 3 to 8 on row 1, 4 to 7 on row 2 and 5 to 6 on row 3. A depth of 0 paints
    // nothing.
    auto neck = [&](int depth, int colour) {
        for (int y = 1; y <= depth; ++y) {
            const int half = std::max(0, depth - y);
            c.hline(cx - 1 - half, cx + half, y, colour);
        }
    };
    switch (l.top) {
        case Top::Hoodie:
            if (front) {
                c.hline(2, w - 3, 1, s.dark);
                neck(3, in.mid);
                c.set(cx - 1, 3, in.dark);
                c.set(cx, 3, in.dark);
                for (int y = 2; y <= 5; ++y) {
                    c.set(cx - 3, y, y == 5 ? col::Silver : col::White);
                    c.set(cx + 2, y, y == 5 ? col::Silver : col::White);
                }
                // Front pocket. For a height of 19 its seam is on row 11 (19 * 3 / 5 in integers),
                // with a lit row below it and side seams that stop short of the hem.
                const int p0 = h * 3 / 5;
                c.hline(3, w - 4, p0, s.dark);
                c.vline(2, p0 + 1, bottom - 2, s.dark);
                c.vline(w - 3, p0 + 1, bottom - 2, s.dark);
                c.hline(3, w - 4, p0 + 1, s.light);
                c.hline(1, w - 2, bottom - 1, s.dark);
            } else {
                for (int y = 1; y <= 6; ++y) {
                    // Shape of the hanging hood: 8 cells wide on rows 1 to 4, then 6 on row 5 (6 -
                    // 5 + 2 = 3 per side) and 4 on row 6, closed by the dark line on row 7.
                    const int half = y < 5 ? 4 : 6 - y + 2;
                    c.hline(cx - half, cx + half - 1, y, y == 1 ? s.light : s.mid);
                    c.set(cx - half, y, s.dark);
                    c.set(cx + half - 1, y, s.dark);
                }
                c.hline(cx - 2, cx + 1, 7, s.dark);
                c.hline(1, w - 2, bottom - 1, s.dark);
            }
            break;
        case Top::Checked:
            if (front) {
                neck(2, l.skin.mid);
                c.set(cx - 2, 1, col::White);
                c.set(cx + 1, 1, col::White);
                c.set(cx - 2, 2, col::White);
                c.set(cx + 1, 2, col::White);
                c.vline(cx - 1, 3, bottom - 3, s.light);
                // Buttons on every third row from 4, ending before the belt: rows 4, 7, 10 and 13
                // for a height of 19. They go on after the placket line, which would otherwise
                // hide them.
                for (int y = 4; y < bottom - 2; y += 3) c.set(cx - 1, y, col::White);
                c.hline(2, 4, 4, s.dark);
                c.hline(w - 5, w - 3, 4, s.dark);
            } else {
                // The yoke replaces the checks with a plain tone on rows 1 to 3, and the dark seam
                // on row 4 separates it from the checks below.
                c.fillRect(1, 1, w - 2, 3, s.mid);
                c.hline(1, w - 2, 1, s.light);
                c.hline(1, w - 2, 4, s.dark);
            }
            c.hline(1, w - 2, bottom - 1, col::Umber);
            c.hline(1, w - 2, bottom, col::Cocoa);
            if (front) c.fillRect(cx - 1, bottom - 1, 2, 2, col::Amber);
            if (front) c.set(cx, bottom, col::Orange);
            break;
        case Top::Leather:
            if (front) {
                c.fillRect(cx - 2, 1, 4, bottom - 2, in.mid);
                c.vline(cx + 1, 1, bottom - 2, in.dark);
                c.fillRect(cx - 1, 5, 2, 2, col::Neon);
                c.set(cx - 1, 5, col::Pink);
                // The lapels step inwards by one column after row 2, from cx - 3 to cx - 2 on the
                // left and the mirror of that on the right, so they lie on the edge of the
                // undershirt.
                for (int y = 1; y <= 4; ++y) {
                    c.set(cx - 3 + (y > 2 ? 1 : 0), y, s.light);
                    c.set(cx + 2 - (y > 2 ? 1 : 0), y, s.light);
                }
                c.vline(cx - 3, 5, bottom - 2, col::Silver);
                c.set(2, 6, col::Lime);
                c.set(w - 3, 7, col::Amber);
            } else {
                c.drawMap(cx - 3, 4, {".wwww.", "wwwwww", "w#ww#w", "wwwwww", ".w#w#."});
            }
            // The column parity puts the studs on rows 2, 1 and 2, a zigzag on each shoulder.
            for (int x = 1; x <= 3; ++x) mirrorSet(c, x, 1 + (x % 2), col::Silver);
            c.hline(1, w - 2, bottom - 1, col::Ink);
            for (int x = 2; x < w - 2; x += 2) c.set(x, bottom - 1, col::Silver);
            break;
        case Top::Flannel:
            if (front) {
                // Undershirt first, then skin on row 1 for the neck, then the two shirt edges
                // beside it. The left edge is light and the right one dark, as if lit from the
                // left.
                c.fillRect(cx - 2, 1, 4, bottom - 1, in.mid);
                c.vline(cx + 1, 1, bottom - 1, in.dark);
                c.hline(cx - 2, cx + 1, 1, l.skin.mid);
                c.vline(cx - 3, 1, bottom, s.light);
                c.vline(cx + 2, 1, bottom, s.dark);
                c.set(cx - 1, 6, in.light);
                c.set(cx, 6, in.light);
                c.set(cx - 1, 7, in.light);
            }
            // Untucked, ragged hem.
            for (int x = 1; x < w - 1; ++x)
                if (x % 3 == 0) c.set(x, bottom, col::None);
            break;
        case Top::BandShirt:
            if (front) {
                neck(2, l.skin.mid);
                c.drawMap(cx - 3, 4,
                          {".wwww.", "wwwwww", "w#ww#w", "wwwwww", ".wlwl.", "......", "lw.wl."});
                if (h > 16) c.drawMap(cx - 4, 11, {"lwlwlwlw"});
            } else {
                for (int y = 4; y < bottom - 3; y += 2)
                    for (int x = 2; x < w - 2; ++x)
                        if ((x + y) % 3 != 0) c.set(x, y, y == 4 ? col::White : col::Steel);
            }
            c.hline(1, w - 2, bottom - 1, col::Ink);
            for (int x = 2; x < w - 2; x += 2) c.set(x, bottom - 1, col::Silver);
            break;
        case Top::Robe:
            if (front) {
                neck(4, col::Ink);
                c.hline(cx - 3, cx + 2, 1, s.light);
            } else {
                for (int y = 1; y <= 6; ++y) c.hline(cx - 3, cx + 2, y, y == 1 ? s.light : in.mid);
                c.hline(cx - 2, cx + 1, 7, in.mid);
            }
            for (int x : {3, w - 4})
                for (int y = 7; y < bottom; ++y) c.set(x, y, s.dark);
            c.hline(1, w - 2, h / 2, col::Bronze);
            if (front) {
                c.set(cx, h / 2 + 1, col::Bronze);
                c.set(cx, h / 2 + 2, col::Umber);
                c.set(cx + 1, h / 2 + 3, col::Bronze);
            }
            break;
        case Top::Dress:
            if (front) {
                neck(2, l.skin.mid);
                c.fillRect(cx - 2, 3, 4, h / 2 - 2, in.mid);
                // The column alternates between cx - 1 and cx from row to row, which draws the
                // laces as a zigzag down the whole panel.
                for (int y = 3; y < h / 2 + 1; ++y) {
                    c.set(cx - 1 + (y % 2), y, col::Ink);
                }
                c.set(cx - 1, 2, col::Red);
                c.set(cx, 2, col::Red);
            }
            // The high cape collar rising behind the shoulders.
            for (int y = 1; y <= 4; ++y) {
                mirrorSet(c, 1, y, y < 3 ? in.light : in.mid);
                mirrorSet(c, 2, y, in.dark);
            }
            // Skirt with ruffles.
            for (int y = h * 2 / 3; y <= bottom; ++y)
                for (int x = 1; x < w - 1; ++x)
                    c.set(x, y, (y - h * 2 / 3) % 3 == 2 ? in.dark : (x == 1 ? in.light : in.mid));
            c.hline(1, w - 2, h * 2 / 3 - 1, col::Ink);
            break;
        case Top::Gi:
            if (front) {
                // Wrap-over collar: the light edge runs down to the right for seven rows, while
                // the dark one stops at row 4, just after they cross, so the light side appears to
                // lie on top.
                for (int y = 1; y <= 7; ++y) {
                    c.set(cx - 4 + y, y, s.light);
                    if (y < 5) c.set(cx + 3 - y, y, s.dark);
                }
                neck(2, in.mid);
            } else {
                c.line(2, bottom - 3, w - 3, 2, col::Silver);
                c.line(3, bottom - 3, w - 3, 3, col::Steel);
                c.fillRect(w - 3, 1, 2, 2, col::Umber);
                c.set(w - 4, 3, col::Amber);
            }
            // The sash follows the collar and the sword, so it covers them where they meet. Its
            // loose ends are placed relative to the same row and move with the height.
            c.fillRect(1, h * 3 / 5, w - 2, 2, col::Crimson);
            c.hline(1, w - 2, h * 3 / 5, col::Red);
            if (front) {
                c.set(cx + 2, h * 3 / 5 + 2, col::Crimson);
                c.set(cx + 3, h * 3 / 5 + 3, col::Crimson);
            }
            break;
        case Top::Robot:
            if (front) {
                c.fillRect(2, 3, w - 4, 5, col::Night);
                c.hline(3, w - 4, 5, col::Lime);
                c.set(4, 4, col::Lime);
                c.set(w - 5, 6, col::Lime);
                c.set(3, 9, col::Neon);
                c.set(5, 9, col::Amber);
                c.set(7, 9, col::Cyan);
                for (int y = 11; y < bottom - 1; y += 2) c.hline(3, w - 4, y, s.dark);
            } else {
                for (int y = 3; y < bottom - 1; y += 2) c.hline(3, w - 4, y, col::Dusk);
                c.fillRect(cx - 1, bottom - 4, 2, 3, col::Lime);
            }
            for (int x : {1, w - 3})
                for (int y : {1, bottom - 1}) c.set(x + 1, y, col::White);
            break;
        case Top::Coat:
            if (front) {
                c.fillRect(cx - 1, 1, 2, bottom - 3, in.mid);
                for (int y = 2; y < bottom - 3; y += 2) c.set(cx - 1, y, in.dark);
                c.vline(cx - 2, 1, bottom, col::Amber);
                c.vline(cx + 1, 1, bottom, col::Amber);
                for (int y = 3; y < bottom - 1; y += 3) {
                    c.set(2, y, col::Amber);
                    c.set(w - 3, y, col::Amber);
                }
            } else {
                c.vline(cx, h / 2, bottom, s.dark);
            }
            // Painted after the braid, the buttons and the back seam, so the sash cuts across
            // them; the amber hem then finishes the bottom row.
            c.fillRect(1, h * 3 / 5, w - 2, 2, col::Red);
            c.hline(1, w - 2, h * 3 / 5 + 1, col::Crimson);
            c.hline(1, w - 2, bottom, col::Amber);
            break;
        case Top::Suit:
            if (front) {
                c.fillRect(3, 4, w - 6, 5, col::Slate);
                c.strokeRect(3, 4, w - 6, 5, col::Dusk);
                c.set(4, 5, col::Neon);
                c.set(6, 5, col::Cyan);
                // Keeps the third light inside the panel, whose right border is column w - 4. On a
                // width of 12 that is column 8, so the light moves to 7; widths 14 and 16 have
                // room for it at 8.
                c.set(8 < w - 4 ? 8 : 7, 5, col::Lime);
                c.hline(4, w - 5, 7, col::Steel);
                c.fillRect(1, 1, 3, 2, col::Blue);
                c.set(2, 1, col::White);
                neck(1, col::Steel);
            } else {
                c.fillRect(2, 2, w - 4, h - 7, col::Silver);
                c.strokeRect(2, 2, w - 4, h - 7, col::Steel);
                for (int y = 4; y < h - 7; y += 2) c.hline(4, w - 5, y, col::Steel);
            }
            c.hline(1, w - 2, bottom - 1, col::Steel);
            c.hline(1, w - 2, bottom, col::Slate);
            // Drawn for both views after the panel and backpack, so it shows across the backpack
            // on the back.
            c.hline(1, w - 2, 3, col::Blue);
            break;
        case Top::Torn:
            if (front) neck(2, l.skin.mid);
            // Holes given by their upper-left cell, with a dark rim to the right and below. A hole
            // that would start on or below the last cloth row is skipped, so short canvases do not
            // get skin in the hem.
            for (auto [x, y] : {std::pair{3, 6}, std::pair{w - 4, 10}, std::pair{4, 13}}) {
                if (y >= bottom) continue;
                c.set(x, y, l.skin.mid);
                c.set(x + 1, y, l.skin.dark);
                c.set(x, y + 1, l.skin.dark);
            }
            c.set(cx, 4, col::Cocoa);
            c.set(cx + 1, 5, col::Cocoa);
            for (int x = 1; x < w - 1; ++x)
                if (x % 3 != 1) c.set(x, bottom, col::None);
            c.set(2, bottom - 1, l.skin.mid);
            break;
        case Top::Glam:
            if (front) {
                neck(4, l.skin.mid);
                for (int y = 1; y <= 4; ++y) {
                    // These columns are exactly the ends of each row of the V from neck(4, ...):
                    // on a width of 12, row 1 is open from 2 to 9 and both of those cells become
                    // lining. The opening must therefore be painted first.
                    c.set(cx - 5 + y, y, in.light);
                    c.set(cx + 4 - y, y, in.light);
                }
                c.set(cx - 1, 5, col::Yellow);
                c.set(cx, 5, col::Yellow);
            }
            c.hline(1, w - 2, bottom - 1, col::Amber);
            for (int x = 2; x < w - 2; x += 3) c.set(x, bottom - 1, col::Yellow);
            break;
        case Top::Tee:
            if (front) neck(2, l.skin.mid);
            c.hline(1, w - 2, h / 3, col::White);
            c.hline(1, w - 2, h / 3 + 1, col::White);
            c.hline(2, w - 2, h / 3 + 2, col::Silver);
            // The body piece includes the waistband: its last three rows take the colours of the
            // trousers, with the belt on the first and a shadow on the last.
            c.fillRect(1, bottom - 2, w - 2, 3, l.pants.mid);
            belt(c, bottom - 2, col::Cocoa, col::Amber);
            c.hline(1, w - 2, bottom, l.pants.dark);
            break;
        case Top::Vest:
            if (front) {
                neck(2, l.skin.mid);
                c.fillRect(1, 2, 3, bottom - 3, in.mid);
                c.fillRect(w - 4, 2, 3, bottom - 3, in.mid);
                c.vline(3, 2, bottom - 2, in.dark);
                c.vline(w - 4, 2, bottom - 2, in.light);
                c.set(2, 7, in.dark);
                c.set(w - 3, 7, in.dark);
                c.line(2, 1, w - 3, bottom - 3, col::Cocoa);
            } else {
                c.fillRect(1, 2, w - 2, bottom - 3, in.mid);
                c.hline(1, w - 2, 2, in.light);
                c.line(w - 3, 1, 2, bottom - 3, col::Cocoa);
            }
            belt(c, bottom - 1, col::Umber, front ? col::Amber : col::Umber);
            break;
        case Top::Tunic:
            if (front) {
                neck(3, in.mid);
                c.set(cx - 1, 3, in.dark);
            } else {
                c.hline(cx - 2, cx + 1, 1, in.mid);
            }
            belt(c, h / 2 + 1, col::Umber, front ? col::Amber : col::Umber);
            // Must follow belt(), because it is the shadow directly under the strap.
            c.hline(1, w - 2, h / 2 + 2, col::Cocoa);
            for (int x = 1; x < w - 1; x += 2) c.set(x, bottom, s.dark);
            break;
    }
    c.outline(col::Ink);
    return c;
}

// Draws from the limb outwards: bare arm, sleeve, cuff, wristband, then hand. Each layer is placed
// from the row where the hand begins, so the proportions hold for both 19 and 24 rows.
PixelCanvas arm(const Look& l, int w, int h) {
    PixelCanvas c(w, h);
    // A fifth of the height, but at least three rows so that the hand keeps a top, a middle and a
    // shaded bottom. Both 19 and 24 rows work: 3 hand rows starting at row 15, and 4 starting at
    // row 19.
    const int handRows = std::max(3, h / 5);
    const int handTop = h - 1 - handRows;
    // Last row of the sleeve, inclusive. With 19 rows there are 14 above the hand: a share of 1.0
    // ends on row 14 and meets the hand, 0.35 gives 4.9 and ends on row 5. Shares above 1 would
    // run into the hand.
    const int sleeveEnd = 1 + static_cast<int>(std::lround((handTop - 1) * l.sleeve)) - 1;
    const int seed = static_cast<int>(l.name.size()) * 13;
    // Bare arm (or robot limb) below short sleeves.
    if (sleeveEnd < handTop - 1) {
        const Shades bare = l.hand == Hand::Metal ? l.shirt : l.skin;
        // One cell narrower on both sides than the sleeve, so the sleeve looks wider than the arm.
        // It starts on the last sleeve row, which the sleeve then covers, so no gap can open
        // between them.
        cloth(c, 2, sleeveEnd, w - 3, handTop - 1, bare, Pattern::Plain, seed);
    }
    cloth(c, 1, 1, w - 2, sleeveEnd, l.shirt, l.pattern, seed);
    if (l.cuff != col::None) c.hline(1, w - 2, sleeveEnd, l.cuff);
    if (l.studs) {
        // The wristband takes the two rows above the hand. It is placed from the hand and not from
        // the sleeve, so it sits at the wrist on bare and covered arms alike.
        c.fillRect(2, handTop - 2, w - 4, 2, col::Ink);
        for (int x = 3; x < w - 3; x += 2) c.set(x, handTop - 2, col::Silver);
    }
    // Hand.
    Shades hand = l.skin;
    if (l.hand == Hand::Glove) hand = {col::White, col::Silver, col::Steel};
    if (l.hand == Hand::Metal) hand = {col::Silver, col::Steel, col::Slate};
    if (l.hand == Hand::Bone) hand = {col::White, col::Silver, col::Steel};
    if (l.hand == Hand::Wrap) hand = {col::Slate, col::Dusk, col::Night};
    const int x0 = 2, x1 = w - 3;
    for (int y = handTop; y < h - 1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Leaving out the two lower corners rounds the fingertips.
            if (y == h - 2 && (x == x0 || x == x1)) continue;
            c.set(x, y, x == x1 || y == h - 2 ? hand.dark : (x == x0 ? hand.light : hand.mid));
        }
    c.set(x0 - 1, handTop + 1, hand.mid);  // thumb
    // Bone has the same three colours as Glove, and these upright lines are what tells them apart.
    if (l.hand == Hand::Bone)
        for (int x = x0 + 1; x < x1; x += 2) c.vline(x, handTop + 1, h - 2, col::Steel);
    else if (l.hand == Hand::Metal)
        c.hline(x0, x1, handTop, col::Slate);
    else if (l.hand == Hand::Wrap)
        for (int y = handTop; y < h - 1; y += 2) c.hline(x0, x1, y, col::Slate);
    else
        for (int x = x0 + 2; x < x1; x += 3) c.set(x, h - 2, hand.dark);
    c.outline(col::Ink);
    return c;
}

// Stacks trousers, style details and shoe. The shoe comes after the style, so a style may run down
// to the ankle without spoiling it.
PixelCanvas leg(const Look& l, int w, int h) {
    PixelCanvas c(w, h);
    // Same rule as for the hand: 18 rows give a 3-row shoe starting on row 14, and 24 rows give 4
    // starting on row 19.
    const int shoeRows = std::max(3, h / 5);
    const int shoeTop = h - 1 - shoeRows;
    const int seed = static_cast<int>(l.name.size()) * 29;
    const Shades& p = l.pants;
    cloth(c, 1, 1, w - 2, shoeTop - 1, p, Pattern::Plain, seed);
    switch (l.leg) {
        case Leg::Jeans:
            c.vline(w / 2, 2, shoeTop - 2, p.light);
            c.hline(1, w - 2, shoeTop - 1, p.dark);
            break;
        case Leg::Ripped:
            // The skin row lies between two rows of white threads, the lower one shorter by a cell
            // at each end, so the tear is not a plain box. With 18 rows it covers rows 8 to 10.
            c.hline(3, w - 4, h / 2 - 1, col::White);
            c.hline(3, w - 4, h / 2, l.skin.mid);
            c.hline(4, w - 5, h / 2 + 1, col::White);
            c.vline(w / 2, 2, h / 2 - 2, p.light);
            break;
        case Leg::Robe:
            for (int y = 1; y < shoeTop; ++y)
                for (int x = 1; x < w - 1; ++x)
                    if ((x + y / 4) % 4 == 0) c.set(x, y, p.dark);
            break;
        case Leg::Stockings:
            for (int y = 2; y < shoeTop; y += 2) c.hline(2, w - 3, y, p.light);
            break;
        case Leg::TallBoots:
            // The shaft uses the shoe colours from a third of the height down to the shoe, so the
            // two join into one boot. The light fill on its first two rows forms the turned-over
            // top.
            c.fillRect(1, h / 3, w - 2, shoeTop - h / 3, l.shoes.mid);
            c.fillRect(1, h / 3, w - 2, 2, l.shoes.light);
            c.vline(w - 2, h / 3, shoeTop, l.shoes.dark);
            break;
        case Leg::Wraps:
            for (int y = shoeTop - 5; y < shoeTop; y += 2) c.hline(1, w - 2, y, col::Slate);
            break;
        case Leg::Metal:
            c.hline(1, w - 2, h / 3, p.dark);
            c.hline(1, w - 2, h / 3 + 1, col::Night);
            c.hline(1, w - 2, h / 3 + 2, p.dark);
            c.set(2, h / 3 + 1, col::Cyan);
            break;
        case Leg::Suit:
            c.fillRect(2, h / 3, w - 4, 3, col::Slate);
            c.hline(2, w - 3, h / 3, col::Steel);
            c.vline(2, 2, shoeTop - 1, col::Blue);
            break;
        case Leg::Tatters:
            for (int x = 1; x < w - 1; ++x)
                for (int y = shoeTop - 3 + (x % 3); y < shoeTop; ++y) c.set(x, y, l.skin.mid);
            c.set(4, h / 3, col::Cocoa);
            c.set(w - 4, h / 2, l.skin.mid);
            break;
        case Leg::Flares:
            for (int y = 1; y < shoeTop; ++y)
                for (int x = 1; x < w - 1; ++x) {
                    const int v = patterned(Pattern::Sparkle, p, x, y, seed);
                    // Copies just the sparkles over the trousers already painted. The column test
                    // keeps the lit left edge and the shaded right edge intact.
                    if (v != p.mid && x > 1 && x < w - 2) c.set(x, y, v);
                }
            break;
    }
    // Shoe: a sole row and a lit toe.
    const Shades& s = l.shoes;
    for (int y = shoeTop; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            // Later tests override earlier ones: the sole wins over the right edge, and the right
            // edge over the lit top, so the top-right and bottom-left cells are both dark.
            int v = s.mid;
            if (y == shoeTop || x == 1) v = s.light;
            if (x == w - 2) v = s.dark;
            if (y == h - 2) v = s.dark;
            c.set(x, y, v);
        }
    if (l.leg == Leg::Jeans || l.leg == Leg::Ripped) {
        c.hline(2, w - 3, h - 2, col::White);  // sneaker sole
        c.set(3, shoeTop + 1, col::White);
    }
    // Column 0 lies outside the boot, so the spur sticks out at the heel. It is set before
    // outline() so that it counts as part of the shape.
    if (l.leg == Leg::TallBoots && l.name.find("country") != std::string::npos) {
        c.set(w - 2, h - 2, col::Cocoa);
        c.set(0, shoeTop + 1, col::Silver);  // spur
    }
    c.outline(col::Ink);
    return c;
}

// ---------------------------------------------------------------- the cast

std::vector<Look> cast() {
    const Shades peach{col::Cream, col::Peach, col::Fawn};
    const Shades tan{col::Peach, col::Tan, col::Fawn};
    const Shades denim{col::Blue, col::Navy, col::Night};
    const Shades black{col::Dusk, col::Night, col::Ink};
    std::vector<Look> all;

    Look cool;
    cool.name = "misc/character_cool";
    cool.skin = tan;
    cool.hair = {col::Bronze, col::Umber, col::Cocoa};
    cool.hat = {col::Pink, col::Red, col::Crimson};
    cool.eyes = Eyes::Sunglasses;
    cool.mouth = Mouth::Smirk;
    cool.face = {"..............", "....ETTTTt....", "...ETTwwTTt...",
                 "..ETTTTTTTTt..", ".tttttttttttt.", "..h........h.."};
    cool.backDrop = "w";
    cool.back = {"", "", "", "", "...####.....", "....HH......"};
    cool.top = Top::Hoodie;
    cool.shirt = {col::Cyan, col::Blue, col::Navy};
    cool.inner = {col::White, col::Night, col::Ink};
    cool.cuff = col::Navy;
    cool.pants = {col::Slate, col::Dusk, col::Night};
    cool.shoes = {col::White, col::Silver, col::Steel};
    all.push_back(cool);

    Look glam;
    glam.name = "music/character_glam";
    glam.skin = peach;
    glam.hair = {col::Pink, col::Mauve, col::Plum};
    glam.accent = {col::Pink, col::Neon, col::Crimson};
    glam.headTop = 3;
    glam.eyes = Eyes::Lashes;
    glam.mouth = Mouth::Lips;
    glam.blush = true;
    glam.face = {"..............", "...LLHHwHHh...", "..LHHHHHHHyh..", ".LHyHHHHHHHHh.",
                 ".LHHHHh.HHHHh.", ".HHh......hHh.", ".HHh......hHh.", ".LHh......hwh.",
                 ".HHH......hHh.", ".HHHh....hHHh.", ".hHh......hhh."};
    // Row 10 is the chin, so long hair covers the whole back of the head; the default of 6 leaves
    // the neck bare.
    glam.backHairBottom = 10;
    glam.back = {"", "", "....w.......", "", "", "..y.....w...", "", "......y....."};
    glam.top = Top::Glam;
    glam.shirt = {col::Pink, col::Mauve, col::Plum};
    glam.pattern = Pattern::Sparkle;
    glam.inner = {col::Pink, col::Pink, col::Mauve};
    glam.cuff = col::Pink;
    glam.leg = Leg::Flares;
    glam.pants = {col::Mauve, col::Plum, col::Night};
    glam.shoes = {col::White, col::Pink, col::Mauve};
    all.push_back(glam);

    Look country;
    country.name = "music/character_country";
    country.skin = tan;
    country.hair = {col::Amber, col::Orange, col::Brick};
    country.hat = {col::Fawn, col::Bronze, col::Umber};
    country.accent = {col::Umber, col::Cocoa, col::Ink};
    country.headTop = 3;
    country.mouth = Mouth::Grin;
    country.face = {"..............",
                    "....ETtTTt....",
                    "....ETTTTt....",
                    ".T.HxxxxxxH.T.",
                    ".ETTTTTTTTTTt.",
                    "..h........h..",
                    "",
                    "...k......k..."};
    country.backDrop = "k";
    country.top = Top::Checked;
    country.shirt = {col::Pink, col::Red, col::Crimson};
    country.pattern = Pattern::Gingham;
    country.leg = Leg::TallBoots;
    country.pants = denim;
    country.shoes = {col::Clay, col::Bronze, col::Umber};
    all.push_back(country);

    Look punk;
    punk.name = "music/character_punk";
    punk.skin = peach;
    punk.hair = {col::Yellow, col::Lime, col::Green};
    punk.headTop = 4;
    punk.eyes = Eyes::Angry;
    punk.mouth = Mouth::Shout;
    punk.face = {"..............",
                 ".....L.L.L....",
                 ".....LHLHLh...",
                 ".....LHHHHh...",
                 "...kkLHHHhkk..",
                 "",
                 "",
                 ".l..........l."};
    // Turns off both the closing and the strand pass, so the back of the head stays skin. The
    // mohawk therefore has to come from the back overlay.
    punk.backHairBottom = -1;
    punk.back = {"", "", "", "....LH......", "....HH......", "....HH......", "....Hh......"};
    punk.top = Top::Leather;
    punk.shirt = black;
    punk.inner = {col::White, col::White, col::Silver};
    punk.studs = true;
    punk.leg = Leg::Ripped;
    punk.pants = black;
    punk.shoes = {col::Dusk, col::Night, col::Ink};
    all.push_back(punk);

    Look grunge;
    grunge.name = "music/character_grunge";
    grunge.skin = peach;
    grunge.hair = {col::Clay, col::Bronze, col::Umber};
    grunge.eyes = Eyes::Sleepy;
    grunge.mouth = Mouth::Flat;
    grunge.face = {"..............", "....LHHHHh....", "...LHHhHHHh...", "..LHHHhHHHHh..",
                   "..HHHh..hHHh..", ".HHh......hHh.", ".HHh......hHh.", ".HHh......hHh.",
                   ".HHh......hHh.", ".HHh..hh..hhh.", ".hh........hh."};
    grunge.backHairBottom = 10;
    grunge.top = Top::Flannel;
    grunge.shirt = {col::Lime, col::Green, col::Pine};
    grunge.pattern = Pattern::Tartan;
    grunge.inner = {col::Silver, col::Steel, col::Slate};
    grunge.leg = Leg::Ripped;
    grunge.pants = {col::Steel, col::Slate, col::Dusk};
    grunge.shoes = {col::Red, col::Crimson, col::Cocoa};
    all.push_back(grunge);

    Look metal;
    metal.name = "music/character_heavymetal";
    metal.skin = peach;
    metal.hair = {col::Dusk, col::Night, col::Ink};
    metal.eyes = Eyes::Angry;
    metal.mouth = Mouth::Grin;
    metal.face = {"..............", "...LHLHHLHh...", "..LHhHHLHhHh..", ".LHhHLHhHHhHh.",
                  ".HLHh....hHhh.", ".LHh......hLh.", ".HLh......hHh.", ".LHh......hLh.",
                  ".HLh......hHh.", ".LHH......HLh.", ".hLh......hhh."};
    metal.backHairBottom = 10;
    metal.top = Top::BandShirt;
    metal.shirt = black;
    metal.sleeve = 0.35;
    metal.studs = true;
    metal.leg = Leg::Jeans;
    metal.pants = black;
    metal.shoes = {col::Dusk, col::Night, col::Ink};
    all.push_back(metal);

    Look reaper;
    reaper.name = "monsters/character_grimreeper";
    reaper.skin = {col::White, col::Silver, col::Steel};
    reaper.hat = {col::Slate, col::Dusk, col::Night};
    reaper.headTop = 3;
    reaper.ears = false;
    reaper.nose = false;
    reaper.eyes = Eyes::Sockets;
    reaper.mouth = Mouth::Teeth;
    reaper.face = {"..............", "....EETTTt....", "...ETTTTTTt...", "..ETnnnnnnTt..",
                   ".ETn......nTt.", ".ETn......nTt.", ".ETn......nTt.", ".ETn......nTt.",
                   ".ETn......nTt.", ".ETTn....nTTt.", ".TTTTn..nTTTt."};
    reaper.backHairBottom = 10;
    // The hood closes over the back of the skull. The 'n' cells that form the inner shadow on the
    // front are listed in backDrop and turn into hood as well.
    reaper.backFill = reaper.hat;
    reaper.backDrop = "n";
    reaper.top = Top::Robe;
    reaper.shirt = black;
    reaper.inner = {col::Night, col::Ink, col::Ink};
    reaper.hand = Hand::Bone;
    reaper.leg = Leg::Robe;
    reaper.pants = black;
    reaper.shoes = {col::Night, col::Ink, col::Ink};
    all.push_back(reaper);

    Look vamp;
    vamp.name = "monsters/character_vampiregirl";
    vamp.skin = {col::White, col::Cream, col::Peach};
    vamp.hair = {col::Dusk, col::Night, col::Ink};
    vamp.accent = {col::Pink, col::Red, col::Crimson};
    vamp.eyes = Eyes::Lashes;
    vamp.mouth = Mouth::Fangs;
    vamp.face = {"..............", "...LHHHHHHh...", "..LHHHHHHHXZ..", "..HHHHhHHHXx..",
                 ".HHHh.HH.hHHh.", ".HHh......hHh.", ".HHh......hHh.", ".HHh......hHh.",
                 ".HH........Hh.", ".Hh........hh.", ".h..........h."};
    vamp.backHairBottom = 10;
    vamp.top = Top::Dress;
    vamp.shirt = black;
    vamp.inner = {col::Red, col::Crimson, col::Cocoa};
    vamp.cuff = col::Crimson;
    vamp.leg = Leg::Stockings;
    vamp.pants = {col::Plum, col::Night, col::Ink};
    vamp.shoes = {col::Red, col::Crimson, col::Cocoa};
    all.push_back(vamp);

    Look ninja;
    ninja.name = "misc/character_ninja";
    ninja.skin = tan;
    ninja.hat = {col::Slate, col::Dusk, col::Night};
    ninja.accent = {col::Red, col::Crimson, col::Red};
    ninja.eyes = Eyes::Angry;
    ninja.mouth = Mouth::None;
    ninja.ears = false;
    ninja.nose = false;
    // The mask leaves one slot open, columns 4 to 9 of row 6. Of the marks drawn by Eyes::Angry,
    // just the two cells at columns 4 and 9 of that row remain visible.
    ninja.face = {"..............", "....ETTTTt....", "...ETTTTTTt...", "..ZZZZZZZZZZx.",
                  ".ETTTTTTTTTTx.", ".ETTTTTTTTTTt.", ".ETT......TTt.", ".ETTTTTTTTTTt.",
                  ".ETTTTTtTTTTt.", "..ETTTTTTTTt..", "...ETTTTTTt..."};
    ninja.backHairBottom = 10;
    ninja.backFill = ninja.hat;
    ninja.back = {"", "", "", "", "....xx......", "...Z..Z.....", "...Z...Z...."};
    ninja.top = Top::Gi;
    ninja.shirt = {col::Slate, col::Dusk, col::Night};
    ninja.inner = {col::Night, col::Ink, col::Ink};
    ninja.hand = Hand::Wrap;
    ninja.leg = Leg::Wraps;
    ninja.pants = {col::Slate, col::Dusk, col::Night};
    ninja.shoes = {col::Dusk, col::Night, col::Ink};
    all.push_back(ninja);

    Look robot;
    robot.name = "misc/character_robot";
    robot.skin = {col::Silver, col::Steel, col::Slate};
    robot.accent = {col::Cyan, col::Slate, col::Cyan};
    robot.headTop = 3;
    robot.nose = false;
    robot.eyes = Eyes::Visor;
    robot.mouth = Mouth::Grille;
    robot.face = {
        "..............", "......ZZ......", "......xx......", "..KKKKKKKKKK..", "", "", "", "", "",
        "..S........k..", "..kkkkkkkkkk.."};
    robot.backHairBottom = 10;
    // Using the skin shades as fill flattens the front highlights to the mid tone; the shading
    // pass then lights the left and darkens the right again. Being set, it also suppresses the
    // hair strands on the metal.
    robot.backFill = robot.skin;
    robot.back = {
        "", "", "", "", "..ssssss....", "..s#s#s#....", "..ssssss....", "", "", "...l...l...."};
    robot.top = Top::Robot;
    robot.shirt = {col::Silver, col::Steel, col::Slate};
    robot.hand = Hand::Metal;
    robot.sleeve = 0.3;
    robot.leg = Leg::Metal;
    robot.pants = {col::Silver, col::Steel, col::Slate};
    robot.shoes = {col::Steel, col::Slate, col::Dusk};
    all.push_back(robot);

    Look pirate;
    pirate.name = "misc/character_pirate";
    pirate.skin = tan;
    pirate.hair = {col::Bronze, col::Umber, col::Cocoa};
    pirate.hat = {col::Dusk, col::Night, col::Ink};
    pirate.accent = {col::Yellow, col::Amber, col::Orange};
    pirate.headTop = 3;
    pirate.eyes = Eyes::Patch;
    pirate.mouth = Mouth::Grin;
    pirate.face = {"..............",
                   "..E..ETTt..t..",
                   ".ETTTTwwTTTTt.",
                   ".XXXXXXXXXXXX.",
                   "..h.####.#h...",
                   "",
                   "",
                   "",
                   ".......X......",
                   "..hHH....HHh..",
                   "...hHHHHHHh..."};
    pirate.backHairBottom = 7;
    pirate.backDrop = "w#";
    pirate.top = Top::Coat;
    pirate.shirt = {col::Blue, col::Navy, col::Night};
    pirate.inner = {col::White, col::White, col::Silver};
    pirate.cuff = col::Amber;
    pirate.leg = Leg::TallBoots;
    pirate.pants = {col::Cream, col::Cream, col::Fawn};
    pirate.shoes = {col::Dusk, col::Night, col::Ink};
    all.push_back(pirate);

    Look astro;
    astro.name = "misc/character_astronaut";
    astro.skin = tan;
    astro.hat = {col::White, col::Silver, col::Steel};
    astro.accent = {col::Cyan, col::Navy, col::Night};
    astro.ears = false;
    astro.nose = false;
    astro.eyes = Eyes::None;
    astro.mouth = Mouth::None;
    astro.face = {"..............", "....EETTTt....", "..EETTTTTTtt..", ".EETTTTTTTTtt.",
                  ".ETxxxxxxxxTt.", ".ETxZZXXXXxTt.", ".ETxZXXXXXxTt.", ".ETxXXXXXZxTt.",
                  ".ETxxxxxxxxTt.", ".EtTTTTTTTTtt.", "..tttttttttt.."};
    astro.backHairBottom = 10;
    // Together with the dropped visor letters X, x and Z this makes the back a plain helmet in the
    // suit colours.
    astro.backFill = astro.hat;
    astro.backDrop = "XxZ";
    astro.top = Top::Suit;
    astro.shirt = {col::White, col::Silver, col::Steel};
    astro.hand = Hand::Glove;
    astro.cuff = col::Blue;
    astro.leg = Leg::Suit;
    astro.pants = {col::White, col::Silver, col::Steel};
    astro.shoes = {col::Steel, col::Slate, col::Dusk};
    all.push_back(astro);

    Look zombie;
    zombie.name = "monsters/character_zombie";
    zombie.skin = {col::Lime, col::Lime, col::Green};
    zombie.hair = {col::Umber, col::Cocoa, col::Ink};
    zombie.eyes = Eyes::Zombie;
    zombie.mouth = Mouth::Stitched;
    zombie.nose = false;
    zombie.face = {"..............",
                   "....hHH.Hh....",
                   "...hHH..HHh...",
                   "..H.#.#.#.Hh..",
                   "...######.....",
                   "",
                   "",
                   "",
                   "",
                   "",
                   ""};
    zombie.backHairBottom = 4;
    zombie.backDrop = "#";
    zombie.back = {"", "", "", "", "", "...#.#......", "..#####....."};
    zombie.top = Top::Torn;
    zombie.shirt = {col::Steel, col::Slate, col::Dusk};
    zombie.pattern = Pattern::Rags;
    zombie.sleeve = 0.55;
    zombie.leg = Leg::Tatters;
    zombie.pants = {col::Bronze, col::Umber, col::Cocoa};
    zombie.shoes = {col::Umber, col::Cocoa, col::Ink};
    all.push_back(zombie);

    // Single-piece looks.
    Look plain;
    plain.name = "character_default";
    plain.skin = peach;
    plain.hair = {col::Bronze, col::Umber, col::Cocoa};
    plain.face = {"..............", "....LHHHHh....", "...LHHHHHHh...",
                  "..LHHHHHHHHh..", "..HHhHHhHHHh..", "..h........h.."};
    plain.top = Top::Tee;
    plain.shirt = {col::Amber, col::Orange, col::Brick};
    plain.sleeve = 0.4;
    plain.pants = denim;
    plain.shoes = {col::White, col::Silver, col::Steel};
    all.push_back(plain);

    Look hat;
    hat.name = "character_hat";
    hat.skin = tan;
    hat.hair = {col::Dusk, col::Night, col::Ink};
    hat.hat = {col::Fawn, col::Bronze, col::Umber};
    hat.accent = {col::Umber, col::Cocoa, col::Ink};
    hat.headTop = 3;
    hat.mouth = Mouth::Grin;
    hat.face = {"..............",
                "....ETTTTt....",
                "...ETTTtTTt...",
                "...xxxxxxxx...",
                ".EEETTTTTTTtt.",
                "..h........h..",
                "",
                "",
                "",
                "....k.k.k....."};
    hat.backDrop = "k";
    hat.top = Top::Vest;
    hat.shirt = {col::Cream, col::Tan, col::Fawn};
    hat.inner = {col::Fawn, col::Bronze, col::Umber};
    hat.sleeve = 0.6;
    hat.leg = Leg::TallBoots;
    hat.pants = {col::Tan, col::Fawn, col::Bronze};
    hat.shoes = {col::Bronze, col::Umber, col::Cocoa};
    all.push_back(hat);

    Look elf;
    elf.name = "character_zelda";
    elf.skin = peach;
    elf.hair = {col::Yellow, col::Yellow, col::Amber};
    elf.hat = {col::Lime, col::Green, col::Pine};
    elf.face = {"..............", "....ETTTTt....", "...ETTTTTTTt..", "..ETTTTTTTTTt.",
                ".KLHHLHHHHhhT.", "..H........hT.", "..h.........t.", "............t."};
    elf.back = {"", "", "", "", "", "", "...........t", "...........t"};
    elf.backHairBottom = 7;
    elf.top = Top::Tunic;
    elf.shirt = {col::Lime, col::Green, col::Pine};
    elf.inner = {col::Cream, col::Cream, col::Fawn};
    elf.cuff = col::Cream;
    elf.leg = Leg::TallBoots;
    elf.pants = {col::White, col::Cream, col::Fawn};
    elf.shoes = {col::Bronze, col::Umber, col::Cocoa};
    all.push_back(elf);
    return all;
}

struct PixelRect {
    int x, y, w, h;
};

// Converts a region from fractions with y pointing up to pixels with y pointing down, so the upper
// edge comes from oy + sy. "head-left" (0, 0.75, 0.12, 0.12) becomes x 0, y 500 - 435 = 65, 60
// wide and 60 high. Edges are rounded rather than sizes, so two regions that share an edge value
// also share the pixel boundary.
PixelRect pixelRect(const CharacterArt::Region& r) {
    const int x0 = static_cast<int>(std::lround(r.ox * kAtlasSize));
    const int x1 = static_cast<int>(std::lround((r.ox + r.sx) * kAtlasSize));
    const int y0 = kAtlasSize - static_cast<int>(std::lround((r.oy + r.sy) * kAtlasSize));
    const int y1 = kAtlasSize - static_cast<int>(std::lround(r.oy * kAtlasSize));
    return {x0, y0, x1 - x0, y1 - y0};
}

// An unknown name falls back to the first region instead of failing, so a misspelt name paints
// over "head-left". The reference stays valid because the list is a function-local static.
const CharacterArt::Region& regionNamed(const std::string& name) {
    for (const auto& r : CharacterArt::regions())
        if (name == r.name) return r;
    return CharacterArt::regions().front();
}

void paintRegion(PixelCanvas& atlas, const std::string& name, const PixelCanvas& art) {
    const PixelRect p = pixelRect(regionNamed(name));
    // Clears the target first so that transparent cells of the art do not let earlier art show
    // through. That matters between "head-left", which covers pixel columns 0 to 59, and "face",
    // which starts at column 59.
    atlas.fillRect(p.x, p.y, p.w, p.h, col::None);
    atlas.blitScaled(art, p.x, p.y, p.w, p.h);
}

// The grid sizes match the regions: 14x12 cells into 70x60 pixels and 12x18 into 60x90 give 5
// pixels per cell. The 19-row pieces go into 94 pixels, just under that. The names must be spelt
// as in CharacterArt::regions(). "head-left" has to precede "face", which takes over the pixel
// column they share.
PixelCanvas atlasOf(const Look& l) {
    PixelCanvas a(kAtlasSize, kAtlasSize);
    const PixelCanvas f = face(l);
    paintRegion(a, "head-left", f);
    paintRegion(a, "face", f);
    paintRegion(a, "head-right", backHead(l));
    paintRegion(a, "body-left", torso(l, 12, 19, View::Front));
    paintRegion(a, "body-right", torso(l, 12, 19, View::Back));
    paintRegion(a, "body-figure", torso(l, 14, 18, View::Figure));
    paintRegion(a, "arm", arm(l, 12, 19));
    paintRegion(a, "leg", leg(l, 12, 18));
    return a;
}

// Produces a single member, "regions": {...}, without enclosing braces, so it is a fragment to be
// placed inside an object. Fractions and pixel rectangles both come from regions(), so the text
// agrees with where atlasOf() painted. Names are inserted unescaped and must not contain quotes or
// backslashes.
std::string regionsJson() {
    std::string out = "\"regions\": {";
    bool first = true;
    for (const auto& r : CharacterArt::regions()) {
        const PixelRect p = pixelRect(r);
        char buf[200];
        // snprintf() never writes past the buffer; an entry longer than 199 characters would be
        // cut off and leave broken JSON. The separator goes before each entry but the first, so
        // there is no trailing comma.
        std::snprintf(buf, sizeof buf,
                      "%s\"%s\": {\"offset\": [%.3f, %.3f], \"size\": [%.3f, %.3f], "
                      "\"pixels\": [%d, %d, %d, %d]}",
                      first ? "" : ", ", r.name, r.ox, r.oy, r.sx, r.sy, p.x, p.y, p.w, p.h);
        out += buf;
        first = false;
    }
    return out + "}";
}

}  // namespace

// Built on the first call and shared afterwards, so references to its elements stay valid. Offsets
// and sizes are fractions of the atlas with the origin at the bottom left. "head-left" must stay
// somewhere sensible in first place, since regionNamed() falls back to the first entry.
const std::vector<CharacterArt::Region>& CharacterArt::regions() {
    static const std::vector<Region> kRegions = {
        {"head-left", 0.0, 0.75, 0.12, 0.12},  {"face", 0.118, 0.75, 0.14, 0.12},
        {"head-right", 0.5, 0.75, 0.12, 0.12}, {"body-left", 0.0, 0.5, 0.12, 0.188},
        {"body-right", 0.5, 0.5, 0.12, 0.188}, {"body-figure", 0.3, 0.5, 0.14, 0.18},
        {"arm", 0.63, 0.5, 0.12, 0.188},       {"leg", 0.32, 0.0, 0.12, 0.18},
    };
    return kRegions;
}

// Expects an atlas laid out as by atlasOf(), since it cuts the parts out by region name. The same
// arm and leg art serves both sides without mirroring.
PixelCanvas CharacterArt::figurePreview(const PixelCanvas& atlas) {
    auto cut = [&](const char* name) {
        const PixelRect p = pixelRect(regionNamed(name));
        return atlas.crop(p.x, p.y, p.w, p.h);
    };
    // Sizes in preview pixels, roughly the title-screen proportions at 24 px per unit.
    PixelCanvas out(52, 84);
    const PixelCanvas legArt = cut("leg"), armArt = cut("arm");
    // Drawn from back to front. The body covers rows 24 to 59 and columns 12 to 39, so it hides
    // the top four rows of the legs and the inner two columns of each arm, which covers the
    // joints. The head ends on row 23, directly above the body.
    out.blitScaled(legArt, 14, 56, 11, 27);
    out.blitScaled(legArt, 27, 56, 11, 27);
    out.blitScaled(armArt, 4, 28, 10, 28);
    out.blitScaled(armArt, 38, 28, 10, 28);
    out.blitScaled(cut("body-figure"), 12, 24, 28, 36);
    out.blitScaled(cut("face"), 12, 0, 28, 24);
    return out;
}

void CharacterArt::paint(TextureSink& sink) {
    // The layout is the same for each atlas, so the text is built once and reused.
    const std::string regions = regionsJson();
    for (const Look& l : cast()) {
        // The slash in the name alone decides between atlas and single pieces.
        if (l.name.find('/') != std::string::npos) {
            sink.add(l.name, atlasOf(l), {0.5, 0.5, "atlas", regions});
            continue;
        }
        // Single pieces: 16-cell grids doubled to 32x32 / 32x48.
        PixelCanvas head(16, 16);
        // Centres the 14x12 face in the 16x16 grid, with one free column at each side and two free
        // rows above and below. Doubling then gives 32x32 pixels.
        head.blit(face(l), 1, 2);
        const TextureSink::Meta piece{0.5, 0.5, "piece", ""};
        sink.add(l.name + "_head", head.scaled(2), piece);
        sink.add(l.name + "_body", torso(l, 16, 24, View::Front).scaled(2), piece);
        sink.add(l.name + "_arm", arm(l, 16, 24).scaled(2), piece);
        sink.add(l.name + "_leg", leg(l, 16, 24).scaled(2), piece);
    }
    // The cool look also ships as single pieces (no leg of its own: it wears the default one).
    for (const Look& l : cast())
        if (l.name == "misc/character_cool") {
            PixelCanvas head(16, 16);
            head.blit(face(l), 1, 2);
            const TextureSink::Meta piece{0.5, 0.5, "piece", ""};
            // The names are spelt out because the look's own name carries the "misc/" prefix,
            // which appending a suffix would keep.
            sink.add("character_cool_head", head.scaled(2), piece);
            sink.add("character_cool_body", torso(l, 16, 24, View::Front).scaled(2), piece);
            sink.add("character_cool_arm", arm(l, 16, 24).scaled(2), piece);
        }
}

}  // namespace tolvaro::art
