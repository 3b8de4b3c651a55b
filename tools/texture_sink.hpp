#pragma once

#include <string>
#include <vector>

#include "tools/pixel_canvas.hpp"

namespace tolvaro::art {

/// Receives finished textures: writes each as PNG under the output folder, remembers it for the
/// manifest and keeps a copy for the contact sheet.
class TextureSink final {
  public:
    /// What the game needs to know to place a texture in the world.
    struct Meta {
        double pivotX = 0.5;  ///< normalised, 0 left .. 1 right
        double pivotY = 0.5;  ///< normalised, 0 bottom .. 1 top
        std::string kind = "sprite";
        std::string extraJson;  ///< already-formatted extra members, e.g. "\"regions\": {...}"
    };
    struct Entry {
        std::string path;
        PixelCanvas canvas;
        Meta meta;
    };

    static constexpr int kPixelsPerUnit = 24;

    /// An empty outputDir keeps the textures in memory only (contact sheet runs).
    explicit TextureSink(std::string outputDir) : outputDir_(std::move(outputDir)) {}

    /// Returns false when the PNG could not be written.
    bool add(const std::string& path, const PixelCanvas& canvas, Meta meta);
    bool add(const std::string& path, const PixelCanvas& canvas) {
        return add(path, canvas, Meta{0.5, 0.5, "sprite", ""});
    }
    /// Records a non-texture data file (written by the caller) for the manifest.
    void addDataFile(const std::string& file) { dataFiles_.push_back(file); }
    /// Writes text to a file under the output folder.
    bool writeText(const std::string& file, const std::string& text) const;

    const std::vector<Entry>& entries() const { return entries_; }
    /// The textures part of manifest.json ("textures" and "data" members, without braces).
    std::string manifestFragment() const;
    const std::string& outputDir() const { return outputDir_; }

    /// Saves any canvas as a PNG file at an absolute or relative path.
    static bool savePng(const PixelCanvas& canvas, const std::string& file);

  private:
    std::string outputDir_;
    std::vector<Entry> entries_;
    std::vector<std::string> dataFiles_;
};

}  // namespace tolvaro::art
