#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine_systems.hpp"
#include "platform/render/window.hpp"

union SDL_Event;
struct _SDL_GameController;

namespace tolvaro {

/// The window's mouse, touch, keyboard and gamepad events as game input, with positions in
/// viewport terms (0..1 across the drawn game area inside the bars, 0..1 up it). Fingers make one
/// press: it starts with the first finger down, where that finger lands, and lasts until the last
/// finger lifts; mouse events that touch synthesises are ignored. F11 toggles the window's full
/// screen here, before the game sees it.
/// Keys: space and enter press, escape goes back, P pauses, M mutes, the arrows move the focus;
/// a gamepad's A presses, B goes back, start pauses, and its pad and left stick move the focus.
class SdlInputSource final : public InputSource {
  public:
    explicit SdlInputSource(Window& window);
    /// Without a window: positions are read against fixed sizes (tests).
    explicit SdlInputSource(WindowGeometry geometry);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    void poll(std::vector<InputEvent>& out) override;
    /// The game events one SDL event stands for.
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    /// A point in window coordinates to viewport coordinates for the current layout.
    Vec2 toViewport(Vec2 windowPoint) const;
    /// Ends a press in progress, as if every finger and button let go (the page was hidden and
    /// their releases will not come).
    void releaseAll(std::vector<InputEvent>& out);
    /// What a key (an SDL keycode) or a gamepad button (other than the south one) stands for.
    static std::optional<InputEvent::Type> commandForKey(std::int32_t key);
    static std::optional<InputEvent::Type> commandForPadButton(std::uint8_t button);

  private:
    WindowGeometry geometry() const;
    void openControllers();
    void closeController(std::int32_t instance);
    void stickMoved(std::uint8_t axis, std::int16_t value, std::vector<InputEvent>& out);

    Window* window_ = nullptr;
    WindowGeometry fixed_;
    std::vector<std::int64_t> fingers_;
    int mouseButtons_ = 0;
    Vec2 lastPress_{};
    // Where the left stick is held: -1, 0 or 1 along each axis.
    int stickX_ = 0;
    int stickY_ = 0;
    std::vector<_SDL_GameController*> pads_;
};

}  // namespace tolvaro
