#include "platform/render/sdl_input_source.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/render/pixel_layout.hpp"

namespace tolvaro {

SdlInputSource::SdlInputSource(Window& window) : window_(&window) {
    openControllers();
}

SdlInputSource::SdlInputSource(WindowGeometry geometry) : fixed_(geometry) {}

SdlInputSource::~SdlInputSource() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

WindowGeometry SdlInputSource::geometry() const {
    return window_ ? window_->geometry() : fixed_;
}

Vec2 SdlInputSource::toViewport(Vec2 windowPoint) const {
    const WindowGeometry g = geometry();
    return PixelLayout::forOutput(g.pixelWidth, g.pixelHeight).toViewport(g.toPixels(windowPoint));
}

void SdlInputSource::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (SDL_GameControllerFromInstanceID(id)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads_.push_back(pad);
    }
}

void SdlInputSource::closeController(std::int32_t instance) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instance) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
            return;
        }
    }
}

void SdlInputSource::releaseAll(std::vector<InputEvent>& out) {
    if (fingers_.empty() && mouseButtons_ == 0) return;
    fingers_.clear();
    mouseButtons_ = 0;
    out.push_back({InputEvent::Type::PointerUp, lastPress_, {}});
}

void SdlInputSource::poll(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) translate(e, out);
}

void SdlInputSource::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using Type = InputEvent::Type;
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({Type::Quit, {}, {}});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back({Type::Quit, {}, {}});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch also arrives as mouse events: the finger events below count instead.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Any button presses; the press lasts until the last held button lets go.
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int before = mouseButtons_;
            mouseButtons_ = std::max(0, mouseButtons_ + (down ? 1 : -1));
            if (down != (before == 0) || (!down && mouseButtons_ > 0)) break;
            const Vec2 at =
                toViewport({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            if (down) lastPress_ = at;
            out.push_back({down ? Type::PointerDown : Type::PointerUp, at, {}});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP: {
            const bool down = e.type == SDL_FINGERDOWN;
            const auto held = std::find(fingers_.begin(), fingers_.end(), e.tfinger.fingerId);
            if (down == (held != fingers_.end())) break;
            if (down) {
                fingers_.push_back(e.tfinger.fingerId);
            } else {
                fingers_.erase(held);
            }
            // A second finger joins the press; lifting one while another holds keeps it.
            if (fingers_.size() != (down ? 1u : 0u)) break;
            // Finger positions are fractions of the window.
            const WindowGeometry g = geometry();
            const Vec2 at = toViewport({e.tfinger.x * static_cast<float>(g.width),
                                        e.tfinger.y * static_cast<float>(g.height)});
            if (down) lastPress_ = at;
            out.push_back({down ? Type::PointerDown : Type::PointerUp, at, {}});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_SPACE:
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    out.push_back({down ? Type::ActionDown : Type::ActionUp, {}, {}});
                    break;
                case SDLK_ESCAPE:
                    if (down) out.push_back({Type::Back, {}, {}});
                    break;
                case SDLK_F11:
                    if (down) {
                        if (window_) window_->toggleFullscreen();
                        out.push_back({Type::ToggleFullscreen, {}, {}});
                    }
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                out.push_back(
                    {e.type == SDL_CONTROLLERBUTTONDOWN ? Type::ActionDown : Type::ActionUp,
                     {},
                     {}});
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (window_) openControllers();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(e.cdevice.which);
            break;
        default:
            break;
    }
}

}  // namespace tolvaro
