/*
 * Draws a scene into a small pixel target and blows that up into a window or a memory surface.
 * Each frame picks a layout, collects the draw list and turns its items into quads in target
 * pixels, which are queued as vertices and batched pieces. Submitting sends the queue to SDL in
 * order and empties it, so the queue holds one frame at a time. The focus outline and the bars
 * bypass the queue and are drawn directly afterwards. Textures belong to the SDL renderer, so they
 * have to go before it does.
 */
#include "platform/render/renderer.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "platform/core/context.hpp"
#include "platform/core/frame_clock.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/particle_system.hpp"
#include "platform/render/screen_overlay.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/render/text_label.hpp"
#include "platform/render/texture_cache.hpp"
#include "platform/render/window.hpp"

namespace tolvaro {

namespace {

// The bars around the game area (palette ink).
constexpr SDL_Color kBarColor{0x18, 0x14, 0x25, 0xff};
// The keyboard focus outline: palette yellow edged with ink.
constexpr SDL_Color kFocusColor{0xfe, 0xe7, 0x61, 0xff};
constexpr SDL_Color kFocusInk{0x18, 0x14, 0x25, 0xff};
// Used when a scene has no camera.
constexpr float kDefaultOrthographicSize = 6.1f;
// An edge this close to an axis (in target pixels) counts as on it, and gets whole pixels.
constexpr float kAxisTolerance = 0.5f;
// A wrapped texture repeats at most this often along a side before it is drawn stretched.
constexpr int kMaxRepeats = 64;

// Clamped before the cast, so a colour pushed past 1 by a tint stays at 255 and does not wrap
// round to a dark value.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255));
}

SDL_Color toSdl(Color c) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Both create functions call this first. SDL takes the scale quality over when a texture is
// created, and "0" asks for nearest sampling, which keeps texels hard-edged.
void setRenderHints() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // Lines drawn the same way by every renderer, so windowed and headless frames agree.
    SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");
}

// The pixel format with alpha that has the channels of `format` where they are, or 0.
std::uint32_t withAlpha(std::uint32_t format) {
    // A format without alpha pairs with the one that has the same channel order. The 0 for other
    // formats doubles as a test: the constructor then falls back to ARGB8888, and createForWindow
    // leaves its default target format alone.
    switch (format) {
        case SDL_PIXELFORMAT_RGB888:
        case SDL_PIXELFORMAT_ARGB8888:
            return SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_BGR888:
        case SDL_PIXELFORMAT_ABGR8888:
            return SDL_PIXELFORMAT_ABGR8888;
        case SDL_PIXELFORMAT_RGBX8888:
        case SDL_PIXELFORMAT_RGBA8888:
            return SDL_PIXELFORMAT_RGBA8888;
        case SDL_PIXELFORMAT_BGRX8888:
        case SDL_PIXELFORMAT_BGRA8888:
            return SDL_PIXELFORMAT_BGRA8888;
        default:
            return 0;
    }
}

// Pictures drawn into a target of the same channel layout are copied and blended without
// converting each pixel: the whole frame goes through SDL's fast paths.
constexpr std::uint32_t kHeadlessFormat = SDL_PIXELFORMAT_RGB888;

// Text other than "left" and "right" counts as centred, the empty string included.
TextAlign alignOf(const std::string& align) {
    if (align == "left") return TextAlign::Left;
    if (align == "right") return TextAlign::Right;
    return TextAlign::Center;
}

// Parameters along one side of a quad where its texture coordinate (from a to b) crosses a
// whole number, with 0 and 1 at the ends.
void splitsOf(float a, float b, bool split, std::vector<float>& out) {
    out.clear();
    out.push_back(0);
    const float lo = std::min(a, b), hi = std::max(a, b);
    // A flat range has no crossings and would divide by zero below; a range wider than kMaxRepeats
    // stays one piece. Either way the result is just 0 and 1.
    if (split && hi - lo > 0 && hi - lo <= kMaxRepeats) {
        // From 0 to 2.5 the crossings 1 and 2 give 0.4 and 0.8, so the side is cut into 0, 0.4,
        // 0.8, 1.
        for (float k = std::floor(lo) + 1; k < hi; k += 1) {
            const float s = (k - a) / (b - a);
            // A crossing that falls practically on an end would add a piece of no visible width.
            if (s > 1e-6f && s < 1 - 1e-6f) out.push_back(s);
        }
        // When the coordinates run backwards, as on a flipped side, the crossings come out in
        // falling order: 2.5 to 0 gives 0.6, then 0.2. The leading 0 is already in place and is
        // left out of the sort.
        std::sort(out.begin() + 1, out.end());
    }
    out.push_back(1);
}

// Texture coordinates of one piece between two splits, moved into 0..1.
void pieceCoords(float a, float b, float s0, float s1, bool wrap, float& t0, float& t1) {
    t0 = a + (b - a) * s0;
    t1 = a + (b - a) * s1;
    if (wrap) {
        // The middle decides which repeat the piece lies in, as its ends sit on whole numbers: 1
        // to 2 has its middle at 1.5, so 1 is taken off and the piece runs 0 to 1. Rounding down
        // each end by itself would turn that into 0 to 0.
        const float base = std::floor((t0 + t1) * 0.5f);
        t0 -= base;
        t1 -= base;
    }
    // Removes rounding spill after the shift. Without wrapping, coordinates beyond the picture are
    // held at its edge.
    t0 = clamp01(t0);
    t1 = clamp01(t1);
}

}  // namespace

// The camera reduced to what projection needs, built once a frame in render and handed to the
// drawing methods that work in world space.
struct Renderer::View {
    Vec3 eye;
    Quat inverse;
    // Lets toPixel skip the rotation for the usual upright camera.
    bool turned = false;
    float pixelsPerUnit = 1;
    float centerX = 0;
    float centerY = 0;
    int width = 0;
    int height = 0;

    // World y runs up and pixel y down, hence the minus. At 24 pixels a unit on a 512 x 288
    // target, a point one unit right of and one above the eye lands at (256 + 24, 144 - 24) =
    // (280, 120).
    Vec2 toPixel(Vec3 world) const {
        Vec3 local = world - eye;
        if (turned) local = inverse.rotate(local);
        return {centerX + local.x * pixelsPerUnit, centerY - local.y * pixelsPerUnit};
    }
};

/// A textured (or filled) parallelogram: corners in target pixels, lower left, lower right,
/// upper right, upper left; texture coordinates at the lower left and upper right (y up).
struct Renderer::QuadSpec {
    // Null means the quad is filled with its colour alone.
    SDL_Texture* texture = nullptr;
    /// Every texel of the texture is opaque.
    bool opaque = false;
    Vec2 corners[4];
    Vec2 t0{0, 0};
    Vec2 t1{1, 1};
    SDL_Color color{255, 255, 255, 255};
    // Whether coordinates beyond 0..1 repeat the picture; otherwise they are held at its edge.
    bool wrap = false;
    // Allows drawQuad to straighten sides that are almost upright and to round the corners to
    // whole pixels. Slanted line segments switch it off.
    bool snap = true;
};

// One draw call in the queue: either a run of quads that share texture and blending, or a single
// thin line. The order of pieces is the painting order.
struct Renderer::Piece {
    SDL_Texture* texture = nullptr;
    bool blend = true;
    /// Quads of 4 vertices each, from firstVertex on.
    int firstVertex = 0;
    int quads = 0;
    /// A thin line from a to b instead, of one colour.
    bool line = false;
    SDL_FPoint a{}, b{};
    SDL_Color color{};
};

// Takes over the SDL renderer and the surface, which the destructor frees, while the window is
// only borrowed. The cache is built from pictureFormat_, so that member has to be initialised
// before it.
Renderer::Renderer(Log& log, SDL_Renderer* renderer, Window* window, SDL_Surface* surface,
                   int outputScale, std::uint32_t targetFormat)
    : log_(log),
      renderer_(renderer),
      window_(window),
      surface_(surface),
      outputScale_(std::max(outputScale, 1)),
      targetFormat_(targetFormat),
      pictureFormat_(withAlpha(targetFormat) ? withAlpha(targetFormat)
                                             : std::uint32_t{SDL_PIXELFORMAT_ARGB8888}),
      cache_(std::make_unique<TextureCache>(renderer, pictureFormat_)) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (info.name) name_ = info.name;
    }
}

// Cached textures and the target go first because they belong to the SDL renderer. The surface
// goes last, since a headless renderer draws into it.
Renderer::~Renderer() {
    cache_.reset();
    if (target_) SDL_DestroyTexture(target_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// Tries an accelerated renderer unless software was asked for or the window uses an offscreen
// driver, then falls back to software. Null is returned only when that fails as well, with the
// reason in the log.
std::unique_ptr<Renderer> Renderer::createForWindow(Window& window, Log& log) {
    setRenderHints();
    // SDL's software renderer draws into the window's own picture, which SDL would otherwise
    // show through a graphics renderer of its own (a second copy, and a wait for the display):
    // ask for a plain one whenever the software renderer is the one that will draw.
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool softwareAsked = asked && SDL_strcasecmp(asked, "software") == 0;
    if (softwareAsked || window.offscreenDriver())
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* r = nullptr;
    if (!window.offscreenDriver() && !softwareAsked)
        r = SDL_CreateRenderer(
            window.handle(), -1,
            SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    // Reached with no renderer in two cases: the accelerated one was skipped on purpose, or
    // creating it failed. The hint is set again because the second case has not set it yet.
    if (!r) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window.handle(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log.error(std::string("cannot draw into the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    std::uint32_t target = SDL_PIXELFORMAT_ARGB8888;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        log.info(std::string("drawing with SDL's ") + info.name + " renderer on the " +
                 SDL_GetCurrentVideoDriver() + " video driver" +
                 ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", in step with the display" : ""));
        // The software renderer draws straight into the window's picture: draw the target in
        // its format too.
        if (info.flags & SDL_RENDERER_SOFTWARE)
            if (SDL_Surface* shown = SDL_GetWindowSurface(window.handle()))
                if (withAlpha(shown->format->format)) target = shown->format->format;
    }
    return std::unique_ptr<Renderer>(new Renderer(log, r, &window, nullptr, 1, target));
}

// Draws into a memory surface sized for the default window's aspect at the asked scale. Later
// frames may want another size, and render then swaps the surface.
std::unique_ptr<Renderer> Renderer::createHeadless(Log& log, int outputScale) {
    setRenderHints();
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const PixelLayout l =
        PixelLayout::scaledTarget(Window::kDefaultWidth, Window::kDefaultHeight, outputScale);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, l.outputWidth, l.outputHeight, 32, kHeadlessFormat);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        log.error(std::string("cannot make a software renderer: ") + SDL_GetError());
        // No Renderer exists yet to own the surface, so it is freed here. The error text is logged
        // before that call, which could change it.
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    auto made = std::unique_ptr<Renderer>(
        new Renderer(log, r, nullptr, surface, outputScale, kHeadlessFormat));
    made->layout_ = l;
    return made;
}

// The shot is taken in the one frame whose count equals this number. Clearing the flag keeps an
// earlier success from passing for this request.
void Renderer::setScreenshot(std::string path, std::int64_t frame) {
    screenshotPath_ = std::move(path);
    screenshotFrame_ = frame;
    screenshotWritten_ = false;
}

// The new surface and renderer are made before the old ones are touched, so a failure leaves the
// old pair working and the caller merely skips the frame.
bool Renderer::resizeHeadless(int width, int height) {
    // A new output means a new software renderer: every uploaded texture goes with the old one.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kHeadlessFormat);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    // Same order as in the destructor: textures, then their renderer, then the surface it drew
    // into. The target is set to null so prepareTarget makes a new one on the new renderer.
    cache_.reset();
    if (target_) SDL_DestroyTexture(target_);
    target_ = nullptr;
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    renderer_ = r;
    surface_ = surface;
    cache_ = std::make_unique<TextureCache>(renderer_, pictureFormat_);
    return true;
}

// Keeps the present target while its size matches, so a texture is made only on the first frame
// and after a size change. On failure target_ is null and render gives up the frame before
// anything is queued.
bool Renderer::prepareTarget(int targetWidth, int targetHeight) {
    int w = 0, h = 0;
    if (target_ && SDL_QueryTexture(target_, nullptr, nullptr, &w, &h) == 0 && w == targetWidth &&
        h == targetHeight)
        return true;
    if (target_) SDL_DestroyTexture(target_);
    target_ = SDL_CreateTexture(renderer_, targetFormat_, SDL_TEXTUREACCESS_TARGET, targetWidth,
                                targetHeight);
    if (!target_) {
        log_.error(std::string("cannot make the pixel target: ") + SDL_GetError());
        return false;
    }
    // Nearest sampling makes each target pixel an even block when blown up, and without blending
    // the copy replaces what lies under it, whatever alpha the target holds.
    SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
    return true;
}

void Renderer::render(const Scene& scene, const FrameClock& clock) {
    if (window_) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        layout_ = PixelLayout::forOutput(w, h);
    } else {
        // The picture the game sees, blown up.
        const Vec2 view = Camera::viewPixels(clock);
        const PixelLayout wanted =
            PixelLayout::scaledTarget(static_cast<int>(view.x), static_cast<int>(view.y),
                                      outputScale_, static_cast<int>(view.y));
        // The surface has to match the layout exactly before anything is drawn, because the
        // capture reads the surface's full size.
        if (wanted.outputWidth != surface_->w || wanted.outputHeight != surface_->h)
            if (!resizeHeadless(wanted.outputWidth, wanted.outputHeight)) return;
        layout_ = wanted;
    }
    // Loaded on the first frame and then kept. A scene context without resources or log cannot
    // load one and gets the built-in font.
    if (!font_) {
        const Context& ctx = scene.context();
        font_ = ctx.resourcesPtr && ctx.logPtr ? PixelFont::load(*ctx.resourcesPtr, *ctx.logPtr)
                                               : PixelFont::builtIn();
    }
    // An output exactly the target's size (the browser's canvas, which the page blows up) is
    // drawn on directly: no copy, and no switch of render target, which costs the GPU's
    // framebuffer check every frame.
    direct_ = window_ && layout_.scale == 1 && layout_.drawWidth == layout_.outputWidth &&
              layout_.drawHeight == layout_.outputHeight;
    // With no target in use, null also means the output itself, which is what captureTarget relies
    // on when it reads a directly drawn frame.
    if (direct_) {
        if (target_) SDL_DestroyTexture(target_);
        target_ = nullptr;
    } else {
        if (!prepareTarget(layout_.targetWidth, layout_.targetHeight)) return;
        SDL_SetRenderTarget(renderer_, target_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    const Camera* camera = Camera::main(scene);
    View view;
    view.width = layout_.targetWidth;
    view.height = layout_.targetHeight;
    view.centerX = static_cast<float>(view.width) * 0.5f;
    view.centerY = static_cast<float>(view.height) * 0.5f;
    float halfHeight = kDefaultOrthographicSize;
    Color background{0.1f, 0.08f, 0.15f, 1};
    if (camera) {
        const GameObject& eye = camera->gameObject();
        view.eye = eye.position();
        // Normalised so that an unrotated camera compares equal to the identity even if its
        // quaternion had drifted in length.
        const Quat q = eye.rotation().normalized();
        view.turned = !(q == Quat::identity());
        view.inverse = q.inverse();
        // A size of zero or less would make the scale below infinite or negative, so the default
        // stays in force.
        if (camera->orthographicSize > 0) halfHeight = camera->orthographicSize;
        background = camera->backgroundColor;
    }
    // The same pixels a unit on every picture: a taller one shows more of the world.
    view.pixelsPerUnit = static_cast<float>(PixelLayout::kTargetHeight) / (2 * halfHeight);
    // Items are queued in the list's order, and later ones cover earlier ones. Nothing is drawn
    // until submit, which can therefore drop all that a full-screen picture hides.
    list_.collect(scene);
    for (const DrawList::Item& item : list_.items()) drawItem(item, view);
    submit(toSdl(background));
    // Drawn straight after submit, so it lies over the whole scene. It must come before the target
    // is copied to the output, or it would be missing there.
    if (const auto& outline = scene.focusOutline()) drawFocusOutline(*outline, view);

    const bool shoot = !screenshotPath_.empty() && clock.frameCount == screenshotFrame_;
    if (window_) {
        if (!direct_) composeOutput();
        // Read before presenting, as SDL leaves the back buffer's content undefined after that
        // call.
        if (shoot) writeScreenshot(captureOutput());
        SDL_RenderPresent(renderer_);
        if (!presented_) {
            presented_ = true;
            log_.info("first frame shown");
        }
    } else if (shoot) {
        // A headless frame is composed into its surface only when a shot is due; other frames stop
        // at the target.
        writeScreenshot(captureOutput());
    }
    cache_->endFrame();
}

// Takes the upright box around the four projected corners, so a rotated object still gets a
// rectangular outline. It uses the render target that is current when called.
void Renderer::drawFocusOutline(const std::array<Vec3, 4>& corners, const View& view) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vec3& corner : corners) {
        const Vec2 p = view.toPixel(corner);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    const int left = static_cast<int>(std::lround(x0)), top = static_cast<int>(std::lround(y0));
    const int right = static_cast<int>(std::lround(x1)), bottom = static_cast<int>(std::lround(y1));
    // A two-pixel yellow ring between ink lines, just outside the area: it reads on every sky.
    auto ring = [&](int grow, int thickness, SDL_Color c) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        const int l = left - grow, t = top - grow, w = right - left + 2 * grow,
                  h = bottom - top + 2 * grow;
        const SDL_Rect sides[] = {{l, t, w, thickness},
                                  {l, t + h - thickness, w, thickness},
                                  {l, t, thickness, h},
                                  {l + w - thickness, t, thickness, h}};
        SDL_RenderFillRects(renderer_, sides, 4);
    };
    // From the outside in: ink on the fourth pixel out, yellow on the third and second, ink on the
    // first. The rings touch but do not overlap, and the area itself stays uncovered.
    ring(4, 1, kFocusInk);
    ring(3, 2, kFocusColor);
    ring(1, 1, kFocusInk);
}

// Switches to the real output, paints the bars if there are any and copies the target into its
// rectangle. Rendering is left directed at the output.
void Renderer::composeOutput() {
    SDL_SetRenderTarget(renderer_, nullptr);
    const SDL_Rect dst{layout_.drawX, layout_.drawY, layout_.drawWidth, layout_.drawHeight};
    const bool bars =
        dst.x > 0 || dst.y > 0 || dst.w < layout_.outputWidth || dst.h < layout_.outputHeight;
    if (bars) {
        // The software renderer's window picture keeps what was drawn in it: the bars need
        // drawing again only when the picture or the game area changed.
        SDL_Surface* shown =
            window_ && software_ ? SDL_GetWindowSurface(window_->handle()) : nullptr;
        // Without a software window surface, shown is null and the bars are painted each time. The
        // surface pointer is compared too, since a resized window can get a new picture with
        // nothing in it.
        const bool kept = shown && shown == barsSurface_ &&
                          barsLayout_.outputWidth == layout_.outputWidth &&
                          barsLayout_.outputHeight == layout_.outputHeight &&
                          barsLayout_.drawX == dst.x && barsLayout_.drawY == dst.y &&
                          barsLayout_.drawWidth == dst.w && barsLayout_.drawHeight == dst.h;
        if (!kept) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, kBarColor.r, kBarColor.g, kBarColor.b, 255);
            SDL_RenderClear(renderer_);
            // Remembers what was painted for the next frame's comparison. The clear wiped the game
            // area as well, which the copy below fills again.
            barsSurface_ = shown;
            barsLayout_ = layout_;
        }
    }
    SDL_RenderCopy(renderer_, target_, nullptr, &dst);
}

// Reads the picture at its own size, before any blow-up. The result is empty when no frame has
// been drawn or the read fails, and the render target in use before is put back.
Image Renderer::captureTarget() {
    Image out;
    if (!target_ && !direct_) return out;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target_);
    out.width = layout_.targetWidth;
    out.height = layout_.targetHeight;
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    // RGBA32 means bytes in the order red, green, blue, alpha on either kind of machine, with rows
    // packed at four bytes a pixel as Image has them.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             out.width * 4) != 0)
        out = Image{};
    SDL_SetRenderTarget(renderer_, previous);
    return out;
}

// Reads the full output, bars included, in its real size. The earlier render target is restored at
// the end because composing changes it.
Image Renderer::captureOutput() {
    Image out;
    if (!target_ && !direct_) return out;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (!window_) composeOutput();  // a window already holds the composed frame
    SDL_SetRenderTarget(renderer_, nullptr);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), w * 4) !=
        0)
        out = Image{};
    SDL_SetRenderTarget(renderer_, previous);
    return out;
}

bool Renderer::writeScreenshot(const Image& image) {
    if (image.empty()) {
        log_.error("cannot read back the frame for " + screenshotPath_);
        return false;
    }
    // The surface only points at the image's bytes, so the image has to outlive it, and freeing
    // the surface leaves them alone. The const_cast is needed for SDL's signature; saving just
    // reads the pixels.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data()), image.width, image.height, 32,
        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, screenshotPath_.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    if (!ok) {
        log_.error("cannot write screenshot " + screenshotPath_ + ": " + IMG_GetError());
        return false;
    }
    // Set only after the file was written, so the flag tells success and not merely an attempt.
    screenshotWritten_ = true;
    log_.info("screenshot written to " + screenshotPath_);
    return true;
}

// The casts are unchecked: each item's kind must match the real type of its component. Overlays
// get no view because they are placed in fractions of the target, not in the world.
void Renderer::drawItem(const DrawList::Item& item, const View& view) {
    switch (item.kind) {
        case DrawList::Kind::Mesh:
            drawMesh(static_cast<const MeshRenderer&>(*item.component), view);
            break;
        case DrawList::Kind::Sprite:
            drawSprite(static_cast<const SpriteRenderer&>(*item.component), view);
            break;
        case DrawList::Kind::Line:
            drawLine(static_cast<const LineRenderer&>(*item.component), view);
            break;
        case DrawList::Kind::Text:
            drawText(static_cast<const TextLabel&>(*item.component), view);
            break;
        case DrawList::Kind::Particles:
            drawParticles(static_cast<const ParticleSystem&>(*item.component), view);
            break;
        case DrawList::Kind::Overlay:
            drawOverlay(static_cast<const ScreenOverlay&>(*item.component));
            break;
    }
}

int Renderer::cutoffFor(const Material& material) {
    const std::string& s = material.shader;
    if (s == "Unlit/Texture" || s == "Diffuse") return 0;
    if (s == "Unlit/Transparent Cutout")
        return std::clamp(static_cast<int>(std::ceil(material.alphaCutoff * 255)), 1, 255);
    // insert reports whether the name is new, so each unknown shader is logged once and not every
    // frame.
    if (warnedShaders_.insert(s).second)
        log_.warning("unknown shader '" + s + "': drawn as Unlit/Texture");
    return 0;
}

void Renderer::drawMesh(const MeshRenderer& mesh, const View& view) {
    const GameObject& o = mesh.gameObject();
    const Material fallback;
    for (std::size_t i = 0; i < mesh.slots.size(); ++i) {
        const MeshSlot& slot = mesh.slots[i];
        // A slot with no extent has no area to fill.
        if (slot.size.x == 0 || slot.size.y == 0) continue;
        // Slots and materials are paired by position. Slots beyond the last material use a default
        // one.
        const Material& m = i < mesh.materials.size() ? mesh.materials[i] : fallback;
        const int cutoff = cutoffFor(m);
        QuadSpec q;
        const TextureCache::Picture picture = cache_->get(m.mainTexture, cutoff);
        q.texture = picture.texture;
        q.opaque = picture.opaque;
        // A material without a texture carries on and is filled with its colour; one whose texture
        // has no picture is left out.
        if (m.mainTexture && !q.texture) continue;  // an empty picture
        const float x0 = slot.center.x - slot.size.x * 0.5f,
                    x1 = slot.center.x + slot.size.x * 0.5f;
        const float y0 = slot.center.y - slot.size.y * 0.5f,
                    y1 = slot.center.y + slot.size.y * 0.5f;
        q.corners[0] = view.toPixel(o.transformPoint({x0, y0, 0}));
        q.corners[1] = view.toPixel(o.transformPoint({x1, y0, 0}));
        q.corners[2] = view.toPixel(o.transformPoint({x1, y1, 0}));
        q.corners[3] = view.toPixel(o.transformPoint({x0, y1, 0}));
        q.t0 = m.mainTextureOffset;
        // The scale is how much of the texture the slot spans: offset 0 and scale 2 run from 0 to
        // 2, which shows it twice when the mesh wraps.
        q.t1 = m.mainTextureOffset + m.mainTextureScale;
        q.color = toSdl(m.color);
        q.wrap = mesh.wrap;
        drawQuad(q);
    }
}

// Builds the quad from the sprite's pixel rectangle and pivot, then tidies its size and place for
// upright sprites so texels come out as even blocks.
void Renderer::drawSprite(const SpriteRenderer& sprite, const View& view) {
    if (!sprite.texture) return;
    QuadSpec q;
    const TextureCache::Picture picture = cache_->get(sprite.texture);
    q.texture = picture.texture;
    q.opaque = picture.opaque;
    if (!q.texture) return;
    const SpriteRect r = sprite.pixelRect();
    if (r.width <= 0 || r.height <= 0) return;
    const float tw = static_cast<float>(sprite.texture->width());
    const float th = static_cast<float>(sprite.texture->height());
    q.t0 = {r.x / tw, r.y / th};
    q.t1 = {(r.x + r.width) / tw, (r.y + r.height) / th};
    // Swapping texture coordinates mirrors the picture while the corners stay put, so the pivot
    // keeps its place in the rectangle.
    if (sprite.flipX) std::swap(q.t0.x, q.t1.x);
    q.color = toSdl(sprite.color);

    const GameObject& o = sprite.gameObject();
    const Vec2 size = sprite.worldSize();
    // The pivot is a fraction of the size: 0.5 spreads the sprite evenly around the object, 0 puts
    // its left or lower edge there.
    const float x0 = -sprite.pivot.x * size.x, x1 = (1 - sprite.pivot.x) * size.x;
    const float y0 = -sprite.pivot.y * size.y, y1 = (1 - sprite.pivot.y) * size.y;
    q.corners[0] = view.toPixel(o.transformPoint({x0, y0, 0}));
    q.corners[1] = view.toPixel(o.transformPoint({x1, y0, 0}));
    q.corners[2] = view.toPixel(o.transformPoint({x1, y1, 0}));
    q.corners[3] = view.toPixel(o.transformPoint({x0, y1, 0}));

    // Upright pixel art close to a whole number of pixels per texel is drawn at exactly that,
    // from its pivot rounded to a whole pixel. A side that would grow or shrink by more than a
    // pixel keeps its true extent instead, so tiles laid edge to edge still meet.
    const Vec2 eu = q.corners[1] - q.corners[0], ev = q.corners[3] - q.corners[0];
    if (std::fabs(eu.y) < kAxisTolerance && std::fabs(ev.x) < kAxisTolerance) {
        auto wholeTexels = [](float extent, float texels, float& out) {
            // Pixels per texel, rounded. A side of 16 texels over 16.6 pixels gives 1 and snaps to
            // 16, only 0.6 away. Over 24 pixels it gives 2, so 32, which is 8 too many, and the
            // true extent stays.
            const float whole = std::round(std::fabs(extent) / texels);
            out = std::copysign(whole * texels, extent);
            return whole >= 1 && std::fabs(std::fabs(out) - std::fabs(extent)) <= 1.0f;
        };
        float w = 0, h = 0;
        const bool snapX = wholeTexels(eu.x, r.width, w);
        // The vertical extent is negative for an upright sprite, as pixel y runs down; copysign
        // keeps that sign, so the formulas below hold for both directions.
        const bool snapY = wholeTexels(ev.y, r.height, h);
        const Vec2 pivot = view.toPixel(o.position());
        // An axis that does not snap keeps these projected edges.
        float left = q.corners[0].x, right = q.corners[1].x;
        float bottom = q.corners[0].y, top = q.corners[3].y;
        if (snapX) {
            // Rounded a second time because the pivot share can be half a pixel: a width of 15
            // with pivot 0.5 gives 7.5. The right edge is taken from the left one, so the width
            // stays exact.
            left = std::round(std::round(pivot.x) - w * sprite.pivot.x);
            right = left + w;
        }
        if (snapY) {
            bottom = std::round(std::round(pivot.y) - h * sprite.pivot.y);
            top = bottom + h;
        }
        q.corners[0] = {left, bottom};
        q.corners[1] = {right, bottom};
        q.corners[2] = {right, top};
        q.corners[3] = {left, top};
    }
    drawQuad(q);
}

// Draws each segment between neighbouring points by itself, as a one-pixel line or as a band.
// Width and colour depend on the distance travelled along the line, not on the number of points.
void Renderer::drawLine(const LineRenderer& line, const View& view) {
    const std::size_t n = line.points.size();
    if (n < 2) return;
    std::vector<Vec2> px(n);
    std::vector<float> along(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        px[i] = view.toPixel(line.points[i]);
        if (i > 0) along[i] = along[i - 1] + Vec3::distance(line.points[i], line.points[i - 1]);
    }
    // If all points coincide the length is 0; dividing by 1 instead keeps the positions along the
    // line valid numbers.
    const float total = along.back() > 0 ? along.back() : 1;
    const Color tint = line.material.color;
    auto at = [&](float t, float& width, SDL_Color& color) {
        // Held at one pixel or more, so a distant line still shows.
        width = std::max(lerp(line.startWidth, line.endWidth, t) * view.pixelsPerUnit, 1.0f);
        const Color c{lerp(line.startColor.r, line.endColor.r, t),
                      lerp(line.startColor.g, line.endColor.g, t),
                      lerp(line.startColor.b, line.endColor.b, t),
                      lerp(line.startColor.a, line.endColor.a, t)};
        color = toSdl(c * tint);
    };
    // The outline goes under the whole line first, so joints show no seams of it.
    const bool outlined = line.outlineColor.a > 0 && line.outlinePixels > 0;
    // The outline lies on both sides, hence twice: one outline pixel turns a band 3 wide into 5.
    const float grow = outlined ? 2.0f * static_cast<float>(line.outlinePixels) : 0.0f;
    // Pass 0 queues the outline and pass 1 the line itself; a line without an outline starts at
    // pass 1.
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Vec2 a = px[i], b = px[i + 1];
            float w0, w1, wm;
            SDL_Color c0, c1, color;
            at(along[i] / total, w0, c0);
            at(along[i + 1] / total, w1, c1);
            // One colour a segment keeps every pixel of it a palette-like flat colour.
            at((along[i] + along[i + 1]) * 0.5f / total, wm, color);
            if (pass == 0) {
                w0 += grow, w1 += grow;
                color = toSdl(line.outlineColor);
            }
            const Vec2 d = b - a;
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // Too short to have a direction, and dividing by its length would blow up.
            if (len < 1e-4f) continue;
            if (std::max(w0, w1) < 1.5f) {
                Piece p;
                p.line = true;
                p.blend = color.a < 255;
                p.color = color;
                // Moves the ends to pixel centres: 10.7 and 10.2 both become 10.5, so the line
                // does not hop between neighbouring pixels with tiny movements.
                p.a = {std::floor(a.x) + 0.5f, std::floor(a.y) + 0.5f};
                p.b = {std::floor(b.x) + 0.5f, std::floor(b.y) + 0.5f};
                // Goes straight into the queue, which keeps its place in the painting order. It
                // uses no vertices and ends the current run of quads.
                pieces_.push_back(p);
                continue;
            }
            // A band with square ends half a width long, which also closes the joints.
            const Vec2 dir = d * (1 / len), normal{-dir.y, dir.x};
            QuadSpec q;
            q.color = color;
            // From (0, 0) to (10, 0) with width 4 the corners are (-2, -2), (12, -2), (12, 2) and
            // (-2, 2). Differing widths at the ends give a tapered band.
            q.corners[0] = a - dir * (w0 * 0.5f) - normal * (w0 * 0.5f);
            q.corners[1] = b + dir * (w1 * 0.5f) - normal * (w1 * 0.5f);
            q.corners[2] = b + dir * (w1 * 0.5f) + normal * (w1 * 0.5f);
            q.corners[3] = a - dir * (w0 * 0.5f) + normal * (w0 * 0.5f);
            // drawQuad would flatten a slight slope: a long segment rising 0.4 pixels is within
            // its tolerance. Only segments that are truly level or upright may snap.
            q.snap = std::fabs(d.x) < 1e-3f || std::fabs(d.y) < 1e-3f;
            drawQuad(q);
        }
    }
}

// Makes a picture of the whole label with the pixel font, kept in the cache under a key, and
// places it by its anchor. The object's rotation plays no part.
void Renderer::drawText(const TextLabel& label, const View& view) {
    if (label.text.empty() || !font_) return;
    const GameObject& o = label.gameObject();
    const float capPixels = label.size * std::fabs(o.lossyScale().y) * view.pixelsPerUnit;
    // Text shrinking away (a label tweened to scale 0) vanishes once it is below half size.
    if (capPixels < PixelFont::kCapHeight * 0.5f) return;
    // Capitals are 7 rows high, so 14 pixels give scale 2 and 10 pixels still give 1. Whole scales
    // keep the glyph pixels square.
    const int scale = std::max(1, static_cast<int>(std::lround(capPixels / PixelFont::kCapHeight)));
    const SDL_Color fill = toSdl(label.color), edge = toSdl(label.outline);
    const TextAlign align = alignOf(label.align);
    const std::string text = TextLabel::wrapped(label.text, label.wrapColumns);
    // The key has to name whatever changes the picture: text after wrapping, scale, alignment and
    // colours. A new property that affects the look must be added here, or labels differing in it
    // would share one picture. The separator keeps the text apart from the numbers.
    std::string key = text;
    key += '\x1f';
    key += std::to_string(scale) + ',' + std::to_string(static_cast<int>(align)) + ',';
    for (std::uint8_t v : {fill.r, fill.g, fill.b, fill.a}) key += std::to_string(v) + ',';
    if (label.drawOutline)
        for (std::uint8_t v : {edge.r, edge.g, edge.b, edge.a}) key += std::to_string(v) + ',';
    const PixelFont& font = *font_;
    const auto& made = cache_->made(key, [&](int& anchorX, int& anchorY) {
        const PixelFont::Raster r = font.draw(text, scale, label.color,
                                              label.drawOutline ? &label.outline : nullptr, align);
        anchorX = r.anchorX;
        // The label's position falls on the middle of its capitals. One built-in line at scale 2
        // with an outline starts them at row 3, so the anchor is 3 + 14 / 2 = 10.
        anchorY = r.capTopY + r.capBlockHeight / 2;
        return r.image;
    });
    if (!made.texture) return;
    const Vec2 at = view.toPixel(o.position());
    // The position is rounded before the whole-number anchor is taken off, so the picture lands on
    // whole pixels and its texels are not resampled.
    const float x = std::round(at.x) - static_cast<float>(made.anchorX);
    const float y = std::round(at.y) - static_cast<float>(made.anchorY);
    const float w = static_cast<float>(made.width), h = static_cast<float>(made.height);
    QuadSpec q;
    // The quad's colour stays white, as the picture already has the label's colours. It is not
    // marked opaque, so its transparent surroundings blend away.
    q.texture = made.texture;
    q.corners[0] = {x, y + h};
    q.corners[1] = {x + w, y + h};
    q.corners[2] = {x + w, y};
    q.corners[3] = {x, y};
    drawQuad(q);
}

// The picture is looked up once for all particles. Without one they are plain squares, and
// neighbours in the list that blend alike end up in a single draw call.
void Renderer::drawParticles(const ParticleSystem& particles, const View& view) {
    const TextureCache::Picture picture =
        particles.texture ? cache_->get(particles.texture) : TextureCache::Picture{};
    for (const ParticleSystem::Particle& p : particles.particles()) {
        const Vec2 at = view.toPixel(p.position);
        // At least one pixel, so a shrinking particle stays visible until its system drops it or
        // its colour fades out.
        const float size = std::max(1.0f, std::round(p.size * view.pixelsPerUnit));
        const float x = std::round(at.x - size * 0.5f), y = std::round(at.y - size * 0.5f);
        QuadSpec q;
        q.texture = picture.texture;
        q.opaque = picture.opaque;
        q.color = toSdl(particles.colorOf(p));
        q.corners[0] = {x, y + size};
        q.corners[1] = {x + size, y + size};
        q.corners[2] = {x + size, y};
        q.corners[3] = {x, y};
        drawQuad(q);
    }
}

// Position and size are fractions of the target with y up, untouched by the camera. Size (1, 1) at
// (0.5, 0.5) on 512 x 288 covers exactly 0..512 by 0..288.
void Renderer::drawOverlay(const ScreenOverlay& overlay) {
    QuadSpec q;
    if (overlay.texture) {
        const TextureCache::Picture picture = cache_->get(overlay.texture);
        q.texture = picture.texture;
        q.opaque = picture.opaque;
        if (!q.texture) return;
    }
    const Vec3 p = overlay.gameObject().position();
    const float tw = static_cast<float>(layout_.targetWidth);
    const float th = static_cast<float>(layout_.targetHeight);
    const float w = std::round(overlay.size.x * tw), h = std::round(overlay.size.y * th);
    const float x = std::round(p.x * tw - w * 0.5f), y = std::round((1 - p.y) * th - h * 0.5f);
    q.color = toSdl(overlay.color);
    q.corners[0] = {x, y + h};
    q.corners[1] = {x + w, y + h};
    q.corners[2] = {x + w, y};
    q.corners[3] = {x, y};
    drawQuad(q);
}

// Turns one parallelogram into queued vertices: it snaps the sides, drops what cannot be seen,
// cuts repeated textures into pieces and passes each to addPiece.
void Renderer::drawQuad(const QuadSpec& q) {
    if (q.color.a == 0) return;  // nothing shows
    const Vec2 origin = q.corners[0];
    Vec2 eu = q.corners[1] - origin, ev = q.corners[3] - origin;
    bool aligned = false;
    bool turned = false;  // texture axes across the screen's: a quarter turn
    if (q.snap) {
        // Sides within half a pixel of an axis are made exactly straight. The second case catches
        // quarter turns, where the quad's first side runs up or down the screen.
        if (std::fabs(eu.y) < kAxisTolerance && std::fabs(ev.x) < kAxisTolerance) {
            eu.y = 0, ev.x = 0, aligned = true;
        } else if (std::fabs(eu.x) < kAxisTolerance && std::fabs(ev.y) < kAxisTolerance) {
            eu.x = 0, ev.y = 0, aligned = turned = true;
        }
    }
    auto point = [&](float u, float v) {
        Vec2 p = origin + eu * u + ev * v;
        // Inner cuts are rounded by the same formula as the corners, so neighbouring pieces share
        // their edge without gap or overlap.
        if (aligned) p = {std::round(p.x), std::round(p.y)};
        return SDL_FPoint{p.x, p.y};
    };
    // Off the target altogether: left out.
    const SDL_FPoint c0 = point(0, 0), c1 = point(1, 0), c2 = point(1, 1), c3 = point(0, 1);
    const float left = std::min({c0.x, c1.x, c2.x, c3.x}),
                right = std::max({c0.x, c1.x, c2.x, c3.x});
    const float top = std::min({c0.y, c1.y, c2.y, c3.y}),
                bottom = std::max({c0.y, c1.y, c2.y, c3.y});
    const float width = static_cast<float>(layout_.targetWidth);
    const float height = static_cast<float>(layout_.targetHeight);
    if (right <= 0 || bottom <= 0 || left >= width || top >= height) return;
    // A texture with any see-through texel needs blending even at full colour alpha; copying
    // without blending is left to what is opaque throughout.
    const bool blend = q.color.a < 255 || (q.texture && !q.opaque);
    // An opaque upright picture over all of the target hides everything drawn before it.
    if (aligned && !blend && left <= 0 && top <= 0 && right >= width && bottom >= height)
        coverFrom_ = pieces_.size();

    // Reused from call to call to avoid an allocation for each quad; splitsOf clears them first.
    static thread_local std::vector<float> us, vs;
    // Cut at whole texture coordinates because each piece is given coordinates in 0..1 only.
    // Untextured quads need no cuts.
    splitsOf(q.t0.x, q.t1.x, q.texture != nullptr, us);
    splitsOf(q.t0.y, q.t1.y, q.texture != nullptr, vs);
    for (std::size_t j = 0; j + 1 < vs.size(); ++j) {
        float tv0, tv1;
        pieceCoords(q.t0.y, q.t1.y, vs[j], vs[j + 1], q.wrap, tv0, tv1);
        for (std::size_t i = 0; i + 1 < us.size(); ++i) {
            float tu0, tu1;
            pieceCoords(q.t0.x, q.t1.x, us[i], us[i + 1], q.wrap, tu0, tu1);
            // Around the piece; texture rows run down from the top, coordinates up.
            const SDL_Vertex corners[4] = {
                {point(us[i], vs[j]), q.color, {tu0, 1 - tv0}},
                {point(us[i + 1], vs[j]), q.color, {tu1, 1 - tv0}},
                {point(us[i + 1], vs[j + 1]), q.color, {tu1, 1 - tv1}},
                {point(us[i], vs[j + 1]), q.color, {tu0, 1 - tv1}},
            };
            // SDL's software renderer copies an upright rectangle texel for texel when its
            // first triangle runs corner to opposite corner from the upper left; a quarter-turned
            // one must not take that path, as the copy cannot turn.
            std::size_t first = 0;
            if (aligned) {
                for (std::size_t k = 1; k < 4; ++k)
                    if (corners[k].position.x + corners[k].position.y <
                        corners[first].position.x + corners[first].position.y)
                        first = k;
                // Starting one corner further on moves the triangles' shared diagonal to the other
                // pair of corners, away from the upper left.
                if (turned) first = (first + 1) % 4;
            }
            // Starting elsewhere only rotates the list; the corners stay in order round the piece,
            // as the index pattern in submit expects.
            for (std::size_t k = 0; k < 4; ++k) vertices_.push_back(corners[(first + k) % 4]);
            addPiece(q.texture, blend);
        }
    }
}

// Joins the quad to the last piece when texture and blending match, else starts a new one. Looking
// no further back than the last piece preserves the painting order.
void Renderer::addPiece(SDL_Texture* texture, bool blend) {
    // The first piece of a picture that covers everything stays a piece of its own, so the
    // frame can start there.
    const bool coverStarts = coverFrom_ && *coverFrom_ == pieces_.size();
    if (!pieces_.empty() && !coverStarts) {
        Piece& last = pieces_.back();
        if (!last.line && last.texture == texture && last.blend == blend) {
            ++last.quads;
            return;
        }
    }
    Piece p;
    p.texture = texture;
    p.blend = blend;
    // The caller has just pushed this quad's four vertices, so they are the last four. Calling
    // this before pushing them would point at the wrong ones.
    p.firstVertex = static_cast<int>(vertices_.size()) - 4;
    p.quads = 1;
    pieces_.push_back(p);
}

// Sends the queue to SDL in order and clears it for the next frame. Drawing goes to the render
// target that render has set.
void Renderer::submit(SDL_Color background) {
    const std::size_t from = coverFrom_.value_or(0);
    // When a picture covers the whole target the clear is left out along with all pieces before
    // it, since none of that would show.
    if (!coverFrom_) {
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
        SDL_RenderClear(renderer_);
    }
    for (std::size_t i = from; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        const SDL_BlendMode mode = p.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
        if (p.line) {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
            SDL_SetRenderDrawColor(renderer_, p.color.r, p.color.g, p.color.b, p.color.a);
            SDL_RenderDrawLineF(renderer_, p.a.x, p.a.y, p.b.x, p.b.y);
            continue;
        }
        const std::size_t indices = static_cast<std::size_t>(p.quads) * 6;
        // The index list only grows and is shared by all pieces. Each quad is two triangles over
        // four vertices: quad 0 is 0 1 2 0 2 3, quad 1 is 4 5 6 4 6 7.
        for (int k = static_cast<int>(quadIndices_.size() / 6); quadIndices_.size() < indices; ++k)
            for (int corner : {0, 1, 2, 0, 2, 3}) quadIndices_.push_back(4 * k + corner);
        if (p.texture) {
            // SDL takes the blend mode from the texture if there is one and from the renderer
            // otherwise, so it has to be set in the matching place before each call.
            SDL_SetTextureBlendMode(p.texture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        // The vertex pointer is moved to the piece's first vertex, which lets the shared indices
        // start from 0 for every piece.
        SDL_RenderGeometry(renderer_, p.texture, vertices_.data() + p.firstVertex, p.quads * 4,
                           quadIndices_.data(), static_cast<int>(indices));
    }
    // The three are reset together, as firstVertex and coverFrom_ are positions in these lists and
    // mean nothing once they are empty.
    pieces_.clear();
    vertices_.clear();
    coverFrom_.reset();
}

}  // namespace tolvaro
