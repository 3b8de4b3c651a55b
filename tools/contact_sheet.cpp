/*
 * Selects texture entries, gives each an integer scale and packs them left to right in rows on a
 * canvas of fixed width. Both public builders only fill a list of Placed items; layOut then
 * positions and draws them in entry order, without sorting by size. The list points into the
 * caller's entries, so these have to stay put until layOut returns.
 */
#include "tools/contact_sheet.hpp"

#include <algorithm>

#include "tools/font_art.hpp"

namespace tolvaro::art {

namespace {

struct Placed {
    const TextureSink::Entry* entry;
    int scale;
};

PixelCanvas layOut(const std::vector<Placed>& items, int width) {
    const int pad = 8, labelH = 12;
    // First pass: positions.
    struct Pos {
        int x, y, w, h;
    };
    std::vector<Pos> pos;
    int x = pad, y = pad, rowH = 0;
    for (const Placed& p : items) {
        // With no slash in the path, find gives npos and adding 1 wraps to 0, so the whole path
        // becomes the label.
        const std::string label = p.entry->path.substr(p.entry->path.find('/') + 1);
        const int w = std::max(p.entry->canvas.width() * p.scale, FontArt::textWidth(label));
        const int h = p.entry->canvas.height() * p.scale + labelH;
        // The x > pad test keeps an item wider than the sheet from starting yet another row; it
        // stays at the left margin.
        if (x + w + pad > width && x > pad) {
            x = pad;
            y += rowH + pad;
            rowH = 0;
        }
        pos.push_back({x, y, w, h});
        x += w + pad;
        rowH = std::max(rowH, h);
    }
    // The height is known only after the last row is placed, hence two passes; with no items it is
    // 8 + 0 + 8 = 16.
    PixelCanvas sheet(width, y + rowH + pad, col::Night);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Placed& p = items[i];
        const PixelCanvas& c = p.entry->canvas;
        const int cw = c.width() * p.scale, ch = c.height() * p.scale;
        // Checkerboard shows what is transparent.
        for (int j = 0; j < ch; ++j)
            for (int k = 0; k < cw; ++k)
                sheet.set(pos[i].x + k, pos[i].y + j,
                          ((j / 8 + k / 8) % 2) ? col::Slate : col::Steel);
        sheet.blit(p.scale == 1 ? c : c.scaled(p.scale), pos[i].x, pos[i].y);
        const std::string label = p.entry->path.substr(p.entry->path.find('/') + 1);
        FontArt::drawText(sheet, pos[i].x, pos[i].y + ch + 1, label, col::Silver);
    }
    return sheet;
}

}  // namespace

PixelCanvas ContactSheet::build(const std::vector<TextureSink::Entry>& entries, int width,
                                const std::vector<std::string>& skipKinds) {
    std::vector<Placed> items;
    for (const auto& e : entries) {
        if (std::find(skipKinds.begin(), skipKinds.end(), e.meta.kind) != skipKinds.end()) continue;
        const int big = std::max(e.canvas.width(), e.canvas.height());
        // The longer side decides: 16 pixels become 64, 100 become 200, and 101 stay at 1:1.
        const int scale = big <= 24 ? 4 : big <= 100 ? 2 : 1;
        items.push_back({&e, scale});
    }
    return layOut(items, width);
}

PixelCanvas ContactSheet::buildKind(const std::vector<TextureSink::Entry>& entries, int width,
                                    const std::string& kind) {
    std::vector<Placed> items;
    for (const auto& e : entries)
        if (e.meta.kind == kind) items.push_back({&e, 1});
    return layOut(items, width);
}

}  // namespace tolvaro::art
