/*
 * Draws text from bitmap glyphs stored as strings, where '#' is ink and '.' is blank. glyphOf
 * picks the string for a byte, glyphWidth measures it and forEachPixel walks its ink; direct
 * drawing, the atlas and the JSON metrics all go through these, so they agree on shapes and
 * spacing. The glyphs are proportional, each advancing by its own width plus one blank column.
 * Text runs on a single line, since a newline gets the '?' glyph like other bytes outside the
 * table.
 */
#include "tools/font_art.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <sstream>

namespace tolvaro::art {

namespace {

// Rows separated by '|'; the first row is the cap line (cell row 1), row 7 sits on the baseline
// and rows 8-9 hold descenders. Zero has a slash and one a foot so scores never misread.
constexpr std::array<const char*, 95> kGlyphs = {
    "...",                                                    // space
    "#|#|#|#|#|.|#",                                          // !
    "#.#|#.#",                                                // "
    ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#.",              // #
    "..#..|.####|#.#..|.###.|..#.#|####.|..#..",              // $
    "##...|##..#|...#.|..#..|.#...|#..##|...##",              // %
    ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#",              // &
    "#|#",                                                    // '
    "..#|.#.|#..|#..|#..|.#.|..#",                            // (
    "#..|.#.|..#|..#|..#|.#.|#..",                            // )
    ".....|..#..|#.#.#|.###.|#.#.#|..#..",                    // *
    ".....|..#..|..#..|#####|..#..|..#..",                    // +
    "..|..|..|..|..|.#|.#|#.",                                // ,
    "....|....|....|####",                                    // -
    ".|.|.|.|.|.|#",                                          // .
    "....#|....#|...#.|..#..|.#...|#....|#....",              // /
    ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.",              // 0
    "..#..|.##..|..#..|..#..|..#..|..#..|.###.",              // 1
    ".###.|#...#|....#|...#.|..#..|.#...|#####",              // 2
    "#####|...#.|..#..|...#.|....#|#...#|.###.",              // 3
    "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.",              // 4
    "#####|#....|####.|....#|....#|#...#|.###.",              // 5
    "..##.|.#...|#....|####.|#...#|#...#|.###.",              // 6
    "#####|....#|...#.|..#..|.#...|.#...|.#...",              // 7
    ".###.|#...#|#...#|.###.|#...#|#...#|.###.",              // 8
    ".###.|#...#|#...#|.####|....#|...#.|.##..",              // 9
    ".|.|#|.|.|#",                                            // :
    "..|..|.#|..|..|.#|.#|#.",                                // ;
    "...#|..#.|.#..|#...|.#..|..#.|...#",                     // <
    ".....|.....|#####|.....|#####",                          // =
    "#...|.#..|..#.|...#|..#.|.#..|#...",                     // >
    ".###.|#...#|....#|...#.|..#..|.....|..#..",              // ?
    ".###.|#...#|#.###|#.#.#|#.###|#....|.###.",              // @
    ".###.|#...#|#...#|#####|#...#|#...#|#...#",              // A
    "####.|#...#|#...#|####.|#...#|#...#|####.",              // B
    ".###.|#...#|#....|#....|#....|#...#|.###.",              // C
    "####.|#...#|#...#|#...#|#...#|#...#|####.",              // D
    "#####|#....|#....|####.|#....|#....|#####",              // E
    "#####|#....|#....|####.|#....|#....|#....",              // F
    ".###.|#...#|#....|#.###|#...#|#...#|.####",              // G
    "#...#|#...#|#...#|#####|#...#|#...#|#...#",              // H
    "###|.#.|.#.|.#.|.#.|.#.|###",                            // I
    "..###|...#.|...#.|...#.|#..#.|#..#.|.##..",              // J
    "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",              // K
    "#....|#....|#....|#....|#....|#....|#####",              // L
    "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",              // M
    "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#",              // N
    ".###.|#...#|#...#|#...#|#...#|#...#|.###.",              // O
    "####.|#...#|#...#|####.|#....|#....|#....",              // P
    ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",              // Q
    "####.|#...#|#...#|####.|#.#..|#..#.|#...#",              // R
    ".####|#....|#....|.###.|....#|....#|####.",              // S
    "#####|..#..|..#..|..#..|..#..|..#..|..#..",              // T
    "#...#|#...#|#...#|#...#|#...#|#...#|.###.",              // U
    "#...#|#...#|#...#|#...#|#...#|.#.#.|..#..",              // V
    "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#.",              // W
    "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",              // X
    "#...#|#...#|.#.#.|..#..|..#..|..#..|..#..",              // Y
    "#####|....#|...#.|..#..|.#...|#....|#####",              // Z
    "###|#..|#..|#..|#..|#..|###",                            // [
    "#....|#....|.#...|..#..|...#.|....#|....#",              // backslash
    "###|..#|..#|..#|..#|..#|###",                            // ]
    "..#..|.#.#.|#...#",                                      // ^
    ".....|.....|.....|.....|.....|.....|.....|#####",        // _
    "#.|.#",                                                  // `
    ".....|.....|.###.|....#|.####|#...#|.####",              // a
    "#....|#....|####.|#...#|#...#|#...#|####.",              // b
    "....|....|.###|#...|#...|#...|.###",                     // c
    "....#|....#|.####|#...#|#...#|#...#|.####",              // d
    ".....|.....|.###.|#...#|#####|#....|.###.",              // e
    "..##|.#..|####|.#..|.#..|.#..|.#..",                     // f
    ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###.",  // g
    "#....|#....|####.|#...#|#...#|#...#|#...#",              // h
    "#|.|#|#|#|#|#",                                          // i
    "..#|...|..#|..#|..#|..#|..#|#.#|.#.",                    // j
    "#...|#...|#..#|#.#.|##..|#.#.|#..#",                     // k
    "#.|#.|#.|#.|#.|#.|.#",                                   // l
    ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#...#",              // m
    ".....|.....|####.|#...#|#...#|#...#|#...#",              // n
    ".....|.....|.###.|#...#|#...#|#...#|.###.",              // o
    ".....|.....|####.|#...#|#...#|#...#|####.|#....|#....",  // p
    ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#",  // q
    "....|....|#.##|##..|#...|#...|#...",                     // r
    ".....|.....|.####|#....|.###.|....#|####.",              // s
    ".#..|.#..|####|.#..|.#..|.#..|..##",                     // t
    ".....|.....|#...#|#...#|#...#|#..##|.##.#",              // u
    ".....|.....|#...#|#...#|#...#|.#.#.|..#..",              // v
    ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#.",              // w
    ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",              // x
    ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###.",  // y
    ".....|.....|#####|...#.|..#..|.#...|#####",              // z
    "..#|.#.|.#.|#..|.#.|.#.|..#",                            // {
    "#|#|#|#|#|#|#|#|#",                                      // |
    "#..|.#.|.#.|..#|.#.|.#.|#..",                            // }
    ".....|.....|.#...|#.#.#|...#.",                          // ~
};

// The slot is the code minus that of the space, so 'A' lands at 65 - 32 = 33; kGlyphs must
// therefore follow ASCII order without gaps. Text is read byte by byte, so a two-byte UTF-8 letter
// shows as two question marks.
const char* glyphOf(char c) {
    // Where char is signed, bytes from 128 up would be negative; the cast maps them to 128 to 255,
    // where the upper bound test catches them.
    const int code = static_cast<unsigned char>(c);
    if (code < FontArt::kFirstChar || code > 126) return kGlyphs['?' - FontArt::kFirstChar];
    return kGlyphs[static_cast<std::size_t>(code - FontArt::kFirstChar)];
}

// The width is that of the longest row, dots included, so blank columns in a glyph are real
// spacing. '1' has empty sides yet measures 5 like the other digits, which keeps a number's width
// steady as its digits change. The space gets its width of 3 purely from dots.
int glyphWidth(const char* g) {
    int widest = 0, run = 0;
    for (const char* p = g;; ++p) {
        // No '|' follows the last row, so the terminator closes it too; the loop breaks only after
        // that row has been counted.
        if (*p == '|' || *p == '\0') {
            widest = std::max(widest, run);
            run = 0;
            if (*p == '\0') break;
        } else {
            ++run;
        }
    }
    return widest;
}

// Calls plot(x, y) for every set pixel of the glyph, in cell coordinates.
template <typename Plot>
void forEachPixel(const char* g, Plot plot) {
    // y starts at 1 because the strings leave out cell row 0, which stays blank above the
    // capitals. A nine-row glyph such as 'g' ends at row 9, while a short one such as '^' simply
    // stops after row 3.
    int x = 0, y = 1;
    for (const char* p = g; *p != '\0'; ++p) {
        if (*p == '|') {
            x = 0;
            ++y;
            continue;
        }
        if (*p == '#') plot(x, y);
        ++x;
    }
}

}  // namespace

// The extra column is the gap between letters: 'i' is 1 wide and advances 2, 'A' is 5 wide and
// advances 6. The result is unscaled, so callers multiply it by their own scale.
int FontArt::advance(char c) {
    return glyphWidth(glyphOf(c)) + 1;
}

// Leaves out the gap after the last letter: "Hi" is 6 + 2 - 1 = 7, or 14 at scale 2. Empty text is
// handled apart because the formula would give -scale.
int FontArt::textWidth(std::string_view text, int scale) {
    int w = 0;
    for (char c : text) w += advance(c);
    return text.empty() ? 0 : (w - 1) * scale;
}

// The given point is the top left of the first cell, not the baseline: at scale 1 capitals fill
// rows y + 1 to y + 7. The returned pen position includes the gap after the last letter, so
// another call can carry on from it; "Hi" at x = 10 returns 18, one more than x + textWidth.
int FontArt::drawText(PixelCanvas& canvas, int x, int y, std::string_view text, int colour,
                      int scale) {
    for (char c : text) {
        forEachPixel(glyphOf(c), [&](int gx, int gy) {
            // Each font pixel becomes a scale by scale block. x still holds this letter's left
            // edge, as it moves on only once the whole glyph is drawn.
            canvas.fillRect(x + gx * scale, y + gy * scale, scale, scale, colour);
        });
        x += advance(c) * scale;
    }
    return x;
}

// Builds the outline by stamping shifted copies of the text in the outline colour. The text is
// drawn on a layer of its own so that the opaque test sees only its letters, not what the canvas
// already holds. Each shift rescans the whole canvas, so the cost follows canvas size rather than
// text length: 10 scans at scale 1 and 27 at scale 2.
void FontArt::drawOutlinedText(PixelCanvas& canvas, int x, int y, std::string_view text, int colour,
                               int outlineColour, int scale) {
    PixelCanvas layer(canvas.width(), canvas.height());
    drawText(layer, x, y, text, colour, scale);
    PixelCanvas ring(canvas.width(), canvas.height());
    // The range reaches twice as far down as up, which makes the bottom edge heavier. At scale 1,
    // shift -1 is used only straight up, while 0, 1 and 2 each take three sideways shifts.
    for (int oy = -scale; oy <= 2 * scale; ++oy)
        for (int ox = -scale; ox <= scale; ++ox) {
            if (oy < 0 && (ox != 0)) continue;  // keep the top edge one pixel thick
            for (int j = 0; j < layer.height(); ++j)
                for (int i = 0; i < layer.width(); ++i)
                    if (layer.opaque(i, j)) ring.set(i + ox, j + oy, outlineColour);
        }
    // The ring includes an unshifted copy of the text, so it has to go down before the layer or it
    // would cover the letters.
    canvas.blit(ring, 0, 0);
    canvas.blit(layer, 0, 0);
}

// Gives each glyph a fixed cell, filling the grid row by row, so kColumns * kRows must be at least
// 95. Glyphs start at the left of their cells whatever their width, so a reader needs the advances
// from metricsJson to space them.
PixelCanvas FontArt::atlas() {
    PixelCanvas sheet(kColumns * kCellWidth, kRows * kCellHeight);
    for (int code = kFirstChar; code <= 126; ++code) {
        const int index = code - kFirstChar;
        const int cx = (index % kColumns) * kCellWidth, cy = (index / kColumns) * kCellHeight;
        forEachPixel(glyphOf(static_cast<char>(code)),
                     [&](int gx, int gy) { sheet.set(cx + gx, cy + gy, col::White); });
    }
    return sheet;
}

// The advance map is keyed by the character itself and begins " ":4,"!":2. Its values are unscaled
// pixels from the same function drawText uses, so text spaced by them matches text drawn here.
std::string FontArt::metricsJson() {
    std::ostringstream out;
    out << "{\"cellWidth\":" << kCellWidth << ",\"cellHeight\":" << kCellHeight
        << ",\"columns\":" << kColumns << ",\"rows\":" << kRows << ",\"firstChar\":" << kFirstChar
        << ",\"advance\":{";
    for (int code = kFirstChar; code <= 126; ++code) {
        const char c = static_cast<char>(code);
        // The comma goes before each entry except the first, because JSON allows no trailing
        // comma.
        out << (code == kFirstChar ? "" : ",") << '"';
        // The quote and the backslash are the only characters in this range that JSON requires to
        // be escaped.
        if (c == '"' || c == '\\') out << '\\';
        out << c << "\":" << advance(c);
    }
    out << "},\"baseline\":" << kBaseline << ",\"lineHeight\":" << kLineHeight << "}\n";
    return out.str();
}

}  // namespace tolvaro::art
