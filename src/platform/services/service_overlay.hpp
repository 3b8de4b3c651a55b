#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.hpp"

namespace tolvaro {

class Context;
class GameObject;
class MeshRenderer;
class OverlayButton;
class SpriteRenderer;
class TextLabel;

/// A colour of the art's palette given as 0xRRGGBB.
constexpr Color overlayColor(std::uint32_t hex, float alpha = 1) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f,
            static_cast<float>((hex >> 8) & 0xff) / 255.0f, static_cast<float>(hex & 0xff) / 255.0f,
            alpha};
}

/// The interface root the drawn service screens live under: one kept-alive object with its own
/// Canvas, made on first use and made again when something destroyed it. It also knows which
/// screens are open, newest last, so escape closes the one on top.
///
/// The builders lay things out in pixels of the 288-pixel-high target, origin at the centre of
/// the view and y up, so the art lands on whole pixels at its native size (or a whole multiple).
class ServiceOverlay final {
  public:
    static constexpr const char* kRootName = "ServiceOverlay";
    /// Reference units of the canvas (480 high) per target pixel (288 high).
    static constexpr float kUnitsPerPixel = 480.0f / 288.0f;
    /// The canvas sits nearer the camera than the game's own, so its presses are picked first.
    static constexpr float kPlaneDistance = 0.5f;

    // Sorting orders, far above the game's interface; each screen keeps to its own band.
    static constexpr int kLeaderboardLayer = 31000;
    static constexpr int kRateDialogLayer = 32000;
    static constexpr int kVideoCardLayer = 33000;
    static constexpr int kNoticeLayer = 34000;
    /// The focus layer of the screens' buttons: a dialog's buttons take the keys from the game.
    static constexpr int kFocusLayer = 1000;

    // Palette colours the screens use.
    static constexpr Color kInk = overlayColor(0x181425);
    static constexpr Color kNight = overlayColor(0x262b44);
    static constexpr Color kDusk = overlayColor(0x3a4466);
    static constexpr Color kSlate = overlayColor(0x5a6988);
    static constexpr Color kSteel = overlayColor(0x8b9bb4);
    static constexpr Color kSilver = overlayColor(0xc0cbdc);
    static constexpr Color kWhite = overlayColor(0xffffff);
    static constexpr Color kCream = overlayColor(0xead4aa);
    static constexpr Color kYellow = overlayColor(0xfee761);
    static constexpr Color kAmber = overlayColor(0xfeae34);
    static constexpr Color kClay = overlayColor(0xd77643);
    static constexpr Color kNeon = overlayColor(0xff0044);
    static constexpr Color kNavy = overlayColor(0x124e89);
    static constexpr Color kBlue = overlayColor(0x0099db);
    static constexpr Color kLime = overlayColor(0x63c74d);
    /// The dimmer over the game behind a dialog.
    static constexpr Color kDim = overlayColor(0x181425, 0.8f);

    explicit ServiceOverlay(Context& ctx) : ctx_(ctx) {}
    ServiceOverlay(const ServiceOverlay&) = delete;
    ServiceOverlay& operator=(const ServiceOverlay&) = delete;

    Context& context() const { return ctx_; }
    /// The root, made (again) if it is missing.
    GameObject& root();
    /// The root if it exists now.
    GameObject* existingRoot() const;

    /// Notes an open screen and how to close it (as escape would).
    void opened(const void* screen, std::function<void()> close);
    void closed(const void* screen);
    /// Closes the screen opened last; false when none is open.
    bool closeTop();
    bool anyOpen() const { return !open_.empty(); }

    /// A fresh full-view screen under the root (an old one of the same name goes first).
    GameObject& makeScreen(const std::string& name);
    /// An empty child placed at `at` pixels from its parent's origin.
    GameObject& makeChild(GameObject& parent, const std::string& name, Vec2 at = {});
    /// A tinted rectangle of `size` pixels centred on `at`.
    MeshRenderer& makeRect(GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                           Color color, int order);
    /// The view-filling dimmer; its trigger takes every press the screen's own parts do not.
    OverlayButton& makeDimmer(GameObject& screen, int order);
    /// A nine-slice panel of `size` pixels; it takes the presses that land on it.
    MeshRenderer& makePanel(GameObject& parent, const std::string& name, Vec2 at, Vec2 size,
                            int order, bool takesPresses = true);
    /// A label in the pixel font at `scale` times its size, its middle (or left or right end,
    /// by `align`) at `at`.
    TextLabel& makeLabel(GameObject& parent, const std::string& name, const std::string& text,
                         Vec2 at, int scale, Color color, int order,
                         const std::string& align = "center");
    /// A picture at `scale` times its pixel size, centred on `at`.
    SpriteRenderer& makeSprite(GameObject& parent, const std::string& name,
                               const std::string& texture, Vec2 at, int scale, int order);
    /// A chunky button of `size` pixels with a label of `textScale`; the keyboard focus
    /// reaches it.
    OverlayButton& makeButton(GameObject& parent, const std::string& name, const std::string& text,
                              Vec2 at, Vec2 size, int textScale, int order);

    /// The size of the view in target pixels (its width follows the picture's shape).
    Vec2 viewPixels() const;

    /// Reference units of a length in pixels.
    static float units(float pixels) { return pixels * kUnitsPerPixel; }
    static Vec3 unitsAt(Vec2 pixels) { return {units(pixels.x), units(pixels.y), 0}; }

  private:
    struct OpenScreen {
        const void* screen;
        std::function<void()> close;
    };

    MeshRenderer& addNineSlice(GameObject& o, const std::string& texture, Vec2 size, int border,
                               Color fallback, int order);
    void addTrigger(GameObject& o, Vec2 size);

    Context& ctx_;
    std::weak_ptr<GameObject> root_;
    std::vector<OpenScreen> open_;
};

}  // namespace tolvaro
