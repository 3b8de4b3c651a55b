#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine_systems.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/pixel_font.hpp"
#include "platform/render/pixel_layout.hpp"
#include "platform/resources/image.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;

namespace tolvaro {

class Camera;
class Component;
class LineRenderer;
class Log;
class MeshRenderer;
class ParticleSystem;
class ScreenOverlay;
class SpriteRenderer;
class TextLabel;
class TextureCache;
class Window;
struct Material;

/// Draws each frame into one low-resolution target, 288 pixels high (the width follows the
/// output's aspect), then blows it up by a whole number into the output between dark bars.
/// World and interface share the target, so everything has the same chunky pixels. A window
/// exactly the target's size is drawn on directly.
///
/// With a window it uses an accelerated renderer when it can, else SDL's software one.
/// Headless it draws with the software renderer into memory, which gives the same pixels on
/// every run; its output (and screenshots) is the target blown up `outputScale` times.
///
/// A frame is first listed, then drawn: what lies outside the target is left out, and so is
/// everything under the last opaque picture that covers the whole target (with the clear).
/// Opaque pictures are copied without blending. The software renderer draws in the window's
/// own pixel format, so that the blow-up is a plain copy, fills the bars only when they
/// change, and shows only the game area.
class Renderer final : public FrameRenderer {
  public:
    /// Nullptr, with the reason in the log, when the window takes no renderer.
    static std::unique_ptr<Renderer> createForWindow(Window& window, Log& log);
    /// Nullptr, with the reason in the log, when SDL cannot make a software renderer.
    static std::unique_ptr<Renderer> createHeadless(Log& log, int outputScale = 3);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void render(const Scene& scene, const FrameClock& clock) override;

    /// Writes a PNG of the output of the frame whose count is `frame`, before it is shown.
    void setScreenshot(std::string path, std::int64_t frame);
    bool screenshotWritten() const { return screenshotWritten_; }
    /// Presents wait for the display's refresh.
    bool vsync() const { return vsync_; }
    bool software() const { return software_; }
    /// SDL's name of the renderer ("opengl", "software", ...).
    const std::string& name() const { return name_; }
    /// The layout of the last frame.
    const PixelLayout& layout() const { return layout_; }
    /// The low-resolution picture of the last frame.
    Image captureTarget();
    /// The last frame as shown: window-sized with a window (only valid before it is presented,
    /// so during render), headless the target blown up.
    Image captureOutput();
    /// Uses this font instead of the one from the scene's asset folders.
    void setFont(PixelFont font) { font_ = std::move(font); }
    const PixelFont* font() const { return font_ ? &*font_ : nullptr; }

  private:
    struct View;
    struct QuadSpec;
    struct Piece;

    Renderer(Log& log, SDL_Renderer* renderer, Window* window, SDL_Surface* surface,
             int outputScale, std::uint32_t targetFormat);
    bool prepareTarget(int targetWidth, int targetHeight);
    bool resizeHeadless(int width, int height);
    void drawItem(const DrawList::Item& item, const View& view);
    void drawMesh(const MeshRenderer& mesh, const View& view);
    void drawSprite(const SpriteRenderer& sprite, const View& view);
    void drawLine(const LineRenderer& line, const View& view);
    void drawText(const TextLabel& label, const View& view);
    void drawParticles(const ParticleSystem& particles, const View& view);
    void drawOverlay(const ScreenOverlay& overlay);
    void drawFocusOutline(const std::array<Vec3, 4>& corners, const View& view);
    void drawQuad(const QuadSpec& quad);
    /// Lists a piece of 4 vertices just added, or a thin line.
    void addPiece(SDL_Texture* texture, bool blend);
    /// Draws what the frame listed, over the background or what covers it.
    void submit(SDL_Color background);
    /// The cutoff for a shader (0 for none), warning once about names it does not know.
    int cutoffFor(const Material& material);
    void composeOutput();
    bool writeScreenshot(const Image& image);

    Log& log_;
    SDL_Renderer* renderer_;
    Window* window_;
    SDL_Surface* surface_;
    int outputScale_;
    /// The target's pixel format, and the pictures' (the same with alpha).
    std::uint32_t targetFormat_;
    std::uint32_t pictureFormat_;
    std::unique_ptr<TextureCache> cache_;
    SDL_Texture* target_ = nullptr;
    PixelLayout layout_;
    DrawList list_;
    std::optional<PixelFont> font_;
    std::set<std::string> warnedShaders_;
    /// What the frame draws, in order: runs of quads with one texture (or none) and one way
    /// of blending, and thin lines.
    std::vector<Piece> pieces_;
    std::vector<SDL_Vertex> vertices_;
    /// 0 1 2 0 2 3 for every quad: the indices of any run of quads.
    std::vector<int> quadIndices_;
    /// The first piece of the last opaque picture that covers the whole target, if any.
    std::optional<std::size_t> coverFrom_;
    /// The window picture and game area the bars were last filled around.
    SDL_Surface* barsSurface_ = nullptr;
    PixelLayout barsLayout_;
    std::string screenshotPath_;
    std::int64_t screenshotFrame_ = -1;
    bool screenshotWritten_ = false;
    bool presented_ = false;
    bool vsync_ = false;
    bool software_ = true;
    /// This frame is drawn straight into the output, without the target.
    bool direct_ = false;
    std::string name_ = "unknown";
};

}  // namespace tolvaro
