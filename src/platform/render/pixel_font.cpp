/*
 * Turns strings into small coloured pictures, using an atlas of glyph cells that each font owns.
 * The atlas is either painted from the bit tables below or copied from a loaded picture whose
 * metrics passed the checks. Drawing splits the text into lines, measures them with the per-glyph
 * advances, marks glyph pixels in a coverage mask and then colours that mask. Measuring and
 * drawing share one index function, so they agree on which glyph a byte gets.
 */
#include "platform/render/pixel_font.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/core/log.hpp"
#include "platform/resources/resource_store.hpp"

namespace tolvaro {

namespace {

// Codes 32 to 126 are covered, which gives the 95 entries of the advance array in the class. Index
// 0 is the space, so a glyph's index is its code minus 32: 'A' (65) is 33.
constexpr int kFirstChar = 32;
constexpr int kGlyphCount = 95;

// Built-in glyphs, five columns by seven rows, bit 4 the left column. Capitals only: small
// letters share them. Zero is slashed and one has a foot, so scores never misread.
constexpr std::uint8_t kPunctuationAndCapitals[65][7] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // space
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04},  // !
    {0x0A, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00},  // "
    {0x0A, 0x0A, 0x1F, 0x0A, 0x1F, 0x0A, 0x0A},  // #
    {0x04, 0x0F, 0x14, 0x0E, 0x05, 0x1E, 0x04},  // $
    {0x18, 0x19, 0x02, 0x04, 0x08, 0x13, 0x03},  // %
    {0x0C, 0x12, 0x14, 0x08, 0x15, 0x12, 0x0D},  // &
    {0x04, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00},  // '
    {0x02, 0x04, 0x08, 0x08, 0x08, 0x04, 0x02},  // (
    {0x08, 0x04, 0x02, 0x02, 0x02, 0x04, 0x08},  // )
    {0x00, 0x04, 0x15, 0x0E, 0x15, 0x04, 0x00},  // *
    {0x00, 0x04, 0x04, 0x1F, 0x04, 0x04, 0x00},  // +
    {0x00, 0x00, 0x00, 0x00, 0x0C, 0x04, 0x08},  // ,
    {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00},  // -
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C},  // .
    {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10},  // /
    {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E},  // 0
    {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E},  // 1
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F},  // 2
    {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E},  // 3
    {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02},  // 4
    {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E},  // 5
    {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E},  // 6
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E},  // 8
    {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C},  // 9
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x0C, 0x00},  // :
    {0x00, 0x0C, 0x0C, 0x00, 0x0C, 0x04, 0x08},  // ;
    {0x02, 0x04, 0x08, 0x10, 0x08, 0x04, 0x02},  // <
    {0x00, 0x00, 0x1F, 0x00, 0x1F, 0x00, 0x00},  // =
    {0x08, 0x04, 0x02, 0x01, 0x02, 0x04, 0x08},  // >
    {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04},  // ?
    {0x0E, 0x11, 0x17, 0x15, 0x17, 0x10, 0x0E},  // @
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // A
    {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E},  // B
    {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E},  // C
    {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E},  // D
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},  // E
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10},  // F
    {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F},  // G
    {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},  // H
    {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E},  // I
    {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C},  // J
    {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11},  // K
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},  // L
    {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11},  // M
    {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11},  // N
    {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // O
    {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10},  // P
    {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D},  // Q
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11},  // R
    {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E},  // S
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // T
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},  // U
    {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},  // V
    {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A},  // W
    {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11},  // X
    {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04},  // Y
    {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F},  // Z
    {0x0E, 0x08, 0x08, 0x08, 0x08, 0x08, 0x0E},  // [
    {0x10, 0x10, 0x08, 0x04, 0x02, 0x01, 0x01},  // backslash
    {0x0E, 0x02, 0x02, 0x02, 0x02, 0x02, 0x0E},  // ]
    {0x04, 0x0A, 0x11, 0x00, 0x00, 0x00, 0x00},  // ^
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1F},  // _
    {0x08, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00},  // `
};
constexpr std::uint8_t kBraces[4][7] = {
    {0x02, 0x04, 0x04, 0x08, 0x04, 0x04, 0x02},  // {
    {0x04, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04},  // |
    {0x08, 0x04, 0x04, 0x02, 0x04, 0x04, 0x08},  // }
    {0x00, 0x00, 0x08, 0x15, 0x02, 0x00, 0x00},  // ~
};

// Folding comes first, so 'a' (97) becomes 65 and picks row 33 of the big table. A code outside
// both tables gets the question mark, so the pointer always refers to seven valid rows.
const std::uint8_t* builtInRows(int code) {
    if (code >= 'a' && code <= 'z') code -= 'a' - 'A';
    if (code >= kFirstChar && code <= '`') return kPunctuationAndCapitals[code - kFirstChar];
    if (code >= '{' && code <= '~') return kBraces[code - '{'];
    return kPunctuationAndCapitals['?' - kFirstChar];
}

std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255));
}

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace

PixelFont PixelFont::builtIn() {
    PixelFont f;
    f.builtIn_ = true;
    // Rounded up so a part-filled last row counts: (95 + 15) / 16 = 6 rows, which makes an atlas
    // of 128 x 60.
    const int rows = (kGlyphCount + f.columns_ - 1) / f.columns_;
    f.atlas_.width = f.columns_ * f.cellWidth_;
    f.atlas_.height = rows * f.cellHeight_;
    f.atlas_.rgba.assign(static_cast<std::size_t>(f.atlas_.width) * f.atlas_.height * 4, 0);
    for (int i = 0; i < kGlyphCount; ++i) {
        const std::uint8_t* glyph = builtInRows(kFirstChar + i);
        // Glyphs sit at the left of their cells; the advance follows the inked columns.
        int left = 5, right = -1;
        // Finds the outermost inked columns. Bit 0x10 is column 0, hence the shift by x. A glyph
        // without ink leaves right at -1, which also makes the painting loop below run zero times.
        for (int y = 0; y < kCapHeight; ++y)
            for (int x = 0; x < 5; ++x)
                if (glyph[y] & (0x10 >> x)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        // Inked width plus one column of spacing: '!' has ink in column 2 alone and advances 2,
        // 'M' spans columns 0 to 4 and advances 6. The blank space gets a fixed 3.
        f.advance_[static_cast<std::size_t>(i)] = right < 0 ? 3 : right - left + 2;
        const int cx = (i % f.columns_) * f.cellWidth_, cy = (i / f.columns_) * f.cellHeight_;
        for (int y = 0; y < kCapHeight; ++y)
            for (int x = left; x <= right; ++x)
                if (glyph[y] & (0x10 >> x)) {
                    const std::size_t at =
                        (static_cast<std::size_t>(cy + f.capTop() + y) * f.atlas_.width + cx + x -
                         left) *
                        4;
                    std::fill_n(f.atlas_.rgba.begin() + static_cast<std::ptrdiff_t>(at), 4, 255);
                }
    }
    return f;
}

// Fills a font step by step and hands it back only once the whole description has been read. A
// failure halfway drops the partial font and builtIn takes over, so the two are never mixed.
PixelFont PixelFont::load(ResourceStore& resources, Log& log) {
    const std::string metricsPath = resources.locate("fonts/pixel.json");
    const TextureRef atlas = resources.texture("fonts/pixel");
    if (metricsPath.empty() || !atlas) return builtIn();
    std::string text;
    if (!readText(metricsPath, text)) return builtIn();
    try {
        const auto j = nlohmann::json::parse(text);
        PixelFont f;
        f.builtIn_ = false;
        f.cellWidth_ = j.at("cellWidth").get<int>();
        f.cellHeight_ = j.at("cellHeight").get<int>();
        f.columns_ = j.at("columns").get<int>();
        f.baseline_ = j.value("baseline", f.cellHeight_ - 2);
        f.lineHeight_ = j.value("lineHeight", f.cellHeight_ + 1);
        const int first = j.value("firstChar", kFirstChar);
        const int rows = (kGlyphCount + f.columns_ - 1) / f.columns_;
        // glyphIndex counts from code 32, so a grid starting elsewhere would show shifted letters.
        // A baseline under 7 would put capTop above the cell, and a picture smaller than the grid
        // would let lit read outside it: 16 columns of 8 x 10 cells need at least 128 x 60 pixels.
        if (first != kFirstChar || f.cellWidth_ <= 0 || f.cellHeight_ <= 0 || f.columns_ <= 0 ||
            f.baseline_ < kCapHeight || atlas->width() < f.columns_ * f.cellWidth_ ||
            atlas->height() < rows * f.cellHeight_)
            throw std::runtime_error("the glyph grid does not fit the picture");
        f.atlas_ = atlas->image;
        const auto& advances = j.at("advance");
        for (int i = 0; i < kGlyphCount; ++i) {
            // Advances are keyed by the character itself as a one-letter string. A glyph left out
            // of the table takes the full cell width.
            const std::string key(1, static_cast<char>(kFirstChar + i));
            f.advance_[static_cast<std::size_t>(i)] =
                advances.contains(key) ? advances[key].get<int>() : f.cellWidth_;
        }
        return f;
    } catch (const std::exception& e) {
        log.warning(std::string("cannot read the pixel font (") + e.what() +
                    "): using the built-in one");
        return builtIn();
    }
}

// Control codes and bytes above 126 map to '?' (index 31), so the result is always a valid index
// into the advances. A two-byte UTF-8 letter therefore shows as two question marks.
int PixelFont::glyphIndex(char c) const {
    const int code = static_cast<unsigned char>(c);
    if (code < kFirstChar || code >= kFirstChar + kGlyphCount) return '?' - kFirstChar;
    return code - kFirstChar;
}

// A tab counts as one space here and draws nothing in lit; without the swap it would be measured
// as a question mark.
int PixelFont::advance(char c) const {
    if (c == '\t') c = ' ';
    return advance_[static_cast<std::size_t>(glyphIndex(c))];
}

// Each advance ends with a spacing column, so one is taken off the sum: "AA" in the built-in font
// is 6 + 6 - 1 = 11. An empty line is 0, not -1.
int PixelFont::lineWidth(std::string_view line) const {
    int w = 0;
    for (char c : line) w += advance(c);
    return w > 0 ? w - 1 : 0;
}

// Maps a cell coordinate into the atlas through the glyph's column and row, then tests alpha. The
// bounds check keeps a coordinate past the cell from reading the neighbouring glyph, and the
// threshold of 128 sorts the soft edges of a loaded picture into set or clear.
bool PixelFont::lit(char c, int x, int y) const {
    if (c == '\t' || c == ' ') return false;
    if (x < 0 || y < 0 || x >= cellWidth_ || y >= cellHeight_) return false;
    const int i = glyphIndex(c);
    const int px = (i % columns_) * cellWidth_ + x, py = (i / columns_) * cellHeight_ + y;
    return atlas_.rgba[(static_cast<std::size_t>(py) * atlas_.width + px) * 4 + 3] >= 128;
}

PixelFont::Raster PixelFont::draw(std::string_view text, int scale, Color color,
                                  const Color* outline, TextAlign align) const {
    scale = std::max(scale, 1);
    std::vector<std::string_view> lines;
    // A trailing newline yields a last empty line and an empty text one empty line, so the list
    // has at least one entry and lines.size() - 1 cannot wrap.
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    int widest = 0;
    for (auto line : lines) widest = std::max(widest, lineWidth(line));

    const int margin = outline ? 1 : 0;
    Raster r;
    // "AA" at scale 2 with an outline: 11 * 2 + 2 = 24 wide, and 10 * 2 + 2 = 22 high in the
    // built-in font. The margin is not scaled, so the outline stays one pixel thick.
    r.image.width = widest * scale + 2 * margin;
    r.image.height =
        (static_cast<int>(lines.size() - 1) * lineHeight_ + cellHeight_) * scale + 2 * margin;
    r.image.rgba.assign(static_cast<std::size_t>(r.image.width) * r.image.height * 4, 0);
    r.capTopY = margin + capTop() * scale;
    r.capBlockHeight = (static_cast<int>(lines.size() - 1) * lineHeight_ + kCapHeight) * scale;
    r.anchorX = margin + (align == TextAlign::Left    ? 0
                          : align == TextAlign::Right ? widest * scale
                                                      : widest * scale / 2);

    // Glyph coverage first, so the outline can be grown around all of it.
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(r.image.width) * r.image.height, 0);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const int lineW = lineWidth(lines[li]) * scale;
        // Each line is placed within the widest one: with 11 against a line of 3 at scale 2,
        // centring starts it (22 - 6) / 2 = 8 pixels in.
        int penX = margin + (align == TextAlign::Left    ? 0
                             : align == TextAlign::Right ? widest * scale - lineW
                                                         : (widest * scale - lineW) / 2);
        const int top = margin + static_cast<int>(li) * lineHeight_ * scale;
        for (char c : lines[li]) {
            for (int gy = 0; gy < cellHeight_; ++gy)
                for (int gx = 0; gx < cellWidth_; ++gx) {
                    if (!lit(c, gx, gy)) continue;
                    for (int sy = 0; sy < scale; ++sy) {
                        const int y = top + gy * scale + sy;
                        for (int sx = 0; sx < scale; ++sx) {
                            const int x = penX + gx * scale + sx;
                            // A loaded glyph may have ink beyond its advance, which can reach past
                            // the picture; that part is dropped here instead of being written
                            // outside the mask.
                            if (x >= 0 && x < r.image.width && y >= 0 && y < r.image.height)
                                ink[static_cast<std::size_t>(y) * r.image.width + x] = 1;
                        }
                    }
                }
            // Cells can overlap, because the pen moves by the advance and not by the cell width.
            // That works since blank cell pixels write nothing over the previous glyph.
            penX += advance(c) * scale;
        }
    }

    const std::uint8_t fill[4] = {channel(color.r), channel(color.g), channel(color.b),
                                  channel(color.a)};
    std::uint8_t edge[4] = {0, 0, 0, 0};
    if (outline)
        edge[0] = channel(outline->r), edge[1] = channel(outline->g), edge[2] = channel(outline->b),
        edge[3] = channel(outline->a);
    const int w = r.image.width, h = r.image.height;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* px = nullptr;
            // Ink wins over outline. The neighbour search reads the mask, not the picture, so
            // outline pixels do not grow further outline, and diagonal neighbours count too.
            if (ink[static_cast<std::size_t>(y) * w + x]) {
                px = fill;
            } else if (outline) {
                for (int dy = -1; dy <= 1 && !px; ++dy)
                    for (int dx = -1; dx <= 1 && !px; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h &&
                            ink[static_cast<std::size_t>(ny) * w + nx])
                            px = edge;
                    }
            }
            if (px)
                std::copy(px, px + 4,
                          r.image.rgba.begin() + static_cast<std::ptrdiff_t>(
                                                     (static_cast<std::size_t>(y) * w + x) * 4));
        }
    return r;
}

}  // namespace tolvaro
