/*
 * Collects painted canvases under unique paths, saves each as a PNG when there is an output
 * folder, and describes them all as JSON text. `add` fills the list that `manifestFragment` later
 * walks, so the fragment covers only what was added before the call. Entries keep the order in
 * which they were added.
 */
#include "tools/texture_sink.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tolvaro::art {

namespace {

// Four significant digits: 100 pixels at 24 per unit come out as 4.167, and 36 as plain 1.5.
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

}  // namespace

bool TextureSink::savePng(const PixelCanvas& canvas, const std::string& file) {
    const std::filesystem::path target(file);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // The surface points into this vector instead of copying it, so the vector must live until the
    // surface is freed.
    std::vector<std::uint8_t> bytes = canvas.rgba();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), canvas.width(), canvas.height(), 32,
                                           canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return false;
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok)
        std::fprintf(stderr, "tolvaro_art: cannot write %s: %s\n", file.c_str(), SDL_GetError());
    return ok;
}

bool TextureSink::add(const std::string& path, const PixelCanvas& canvas, Meta meta) {
    for (const Entry& e : entries_)
        if (e.path == path) {
            std::fprintf(stderr, "tolvaro_art: %s painted twice\n", path.c_str());
            return false;
        }
    // The entry is stored before the PNG is written, so it is listed in the manifest even if
    // saving fails.
    entries_.push_back({path, canvas, std::move(meta)});
    if (outputDir_.empty()) return true;
    return savePng(canvas, outputDir_ + "/" + path + ".png");
}

bool TextureSink::writeText(const std::string& file, const std::string& text) const {
    if (outputDir_.empty()) return true;
    const std::filesystem::path target(outputDir_ + "/" + file);
    std::filesystem::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

std::string TextureSink::manifestFragment() const {
    std::ostringstream out;
    out << "  \"textures\": [\n";
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const int w = e.canvas.width(), h = e.canvas.height();
        out << "    {\"path\": \"" << e.path << "\", \"file\": \"" << e.path << ".png\", "
            << "\"kind\": \"" << e.meta.kind << "\", \"width\": " << w << ", \"height\": " << h
            << ", \"pixelsPerUnit\": " << kPixelsPerUnit;
        // Skins and glyph sheets are sampled by rectangle, they have no size of their own.
        if (e.meta.kind != "atlas" && e.meta.kind != "font")
            out << ", \"worldWidth\": " << number(static_cast<double>(w) / kPixelsPerUnit)
                << ", \"worldHeight\": " << number(static_cast<double>(h) / kPixelsPerUnit)
                << ", \"pivot\": [" << number(e.meta.pivotX) << ", " << number(e.meta.pivotY)
                << "]";
        // The extra text is pasted in unescaped, so it must already be valid JSON members without
        // a leading or trailing comma.
        if (!e.meta.extraJson.empty()) out << ", " << e.meta.extraJson;
        // JSON allows no comma after the last element, hence the index test.
        out << "}" << (i + 1 < entries_.size() ? "," : "") << "\n";
    }
    out << "  ],\n  \"data\": [\n";
    for (std::size_t i = 0; i < dataFiles_.size(); ++i)
        out << "    {\"file\": \"" << dataFiles_[i] << "\"}"
            << (i + 1 < dataFiles_.size() ? "," : "") << "\n";
    out << "  ]";
    return out.str();
}

}  // namespace tolvaro::art
