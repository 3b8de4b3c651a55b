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

  private:
    WindowGeometry geometry() const;
    void openControllers();
    void closeController(std::int32_t instance);

    Window* window_ = nullptr;
    WindowGeometry fixed_;
    std::vector<std::int64_t> fingers_;
    int mouseButtons_ = 0;
    Vec2 lastPress_{};
    std::vector<_SDL_GameController*> pads_;
};

}  // namespace tolvaro
