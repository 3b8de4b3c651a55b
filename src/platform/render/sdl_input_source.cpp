/*
 * Turns SDL's queued events into InputEvents appended to the caller's list. poll drains the queue
 * through translate, which keeps the state that makes single presses out of raw input: the fingers
 * down, the count of mouse buttons held and the stick's direction on each axis. Pointer positions
 * pass through the current geometry and PixelLayout, so a resize takes effect at the next event.
 * releaseAll drops the pointer state from outside the event stream. Controllers are opened only
 * when there is a window, and closed on removal or destruction.
 */
#include "platform/render/sdl_input_source.hpp"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/render/pixel_layout.hpp"

namespace tolvaro {

namespace {

// The stick counts as pushed past this much of its travel, and as back once under the lower mark.
constexpr int kStickPushed = 16000;
// The gap between the marks keeps a stick trembling at the upper one from stepping again: 16500,
// 15000, 16500 sends one step.
constexpr int kStickBack = 8000;

}  // namespace

// Space, the enter keys and F11 give nothing here, because translate handles them before it asks.
std::optional<InputEvent::Type> SdlInputSource::commandForKey(std::int32_t key) {
    using Type = InputEvent::Type;
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Type::Back;
        case SDLK_p:
        case SDLK_PAUSE:
            return Type::Pause;
        case SDLK_m:
            return Type::Mute;
        case SDLK_UP:
            return Type::NavigateUp;
        case SDLK_DOWN:
            return Type::NavigateDown;
        case SDLK_LEFT:
            return Type::NavigateLeft;
        case SDLK_RIGHT:
            return Type::NavigateRight;
        default:
            return std::nullopt;
    }
}

// A is left out because translate reports both its press and its release, while these commands are
// sent on the press alone.
std::optional<InputEvent::Type> SdlInputSource::commandForPadButton(std::uint8_t button) {
    using Type = InputEvent::Type;
    switch (button) {
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return Type::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return Type::Pause;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Type::NavigateUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Type::NavigateDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Type::NavigateLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Type::NavigateRight;
        default:
            return std::nullopt;
    }
}

void SdlInputSource::stickMoved(std::uint8_t axis, std::int16_t value,
                                std::vector<InputEvent>& out) {
    using Type = InputEvent::Type;
    // Each axis remembers its own direction, so a diagonal push can send a step on both.
    int* held = nullptr;
    Type towardsMinus = Type::NavigateLeft, towardsPlus = Type::NavigateRight;
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        held = &stickX_;
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        held = &stickY_;
        towardsMinus = Type::NavigateUp;  // the stick's y grows downwards
        towardsPlus = Type::NavigateDown;
    } else {
        return;
    }
    // One step per push: the stick has to come back before it moves the focus again.
    const int direction = value >= kStickPushed ? 1 : (value <= -kStickPushed ? -1 : 0);
    // A swing straight across counts as a new push: with 1 held, -20000 gives direction -1 and
    // sends the opposite step, though no value near the middle was seen.
    if (direction != 0 && *held != direction) {
        *held = direction;
        out.push_back({direction > 0 ? towardsPlus : towardsMinus, {}, {}});
    } else if (value > -kStickBack && value < kStickBack) {
        *held = 0;
    }
}

SdlInputSource::SdlInputSource(Window& window) : window_(&window) {
    openControllers();
}

// window_ stays null, so geometry answers with the fixed sizes, no controller is opened, and F11
// is reported without toggling anything.
SdlInputSource::SdlInputSource(WindowGeometry geometry) : fixed_(geometry) {}

SdlInputSource::~SdlInputSource() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

WindowGeometry SdlInputSource::geometry() const {
    return window_ ? window_->geometry() : fixed_;
}

// Window coordinates become output pixels first, since the two can differ on high-density displays
// and the layout is worked out in pixels.
Vec2 SdlInputSource::toViewport(Vec2 windowPoint) const {
    const WindowGeometry g = geometry();
    return PixelLayout::forOutput(g.pixelWidth, g.pixelHeight).toViewport(g.toPixels(windowPoint));
}

void SdlInputSource::openControllers() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        // The loop's index can shift as devices come and go; the instance id stays with the pad
        // while it is connected.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        // This scan runs again for each added device. SDL counts opens, so opening a pad twice
        // would take two closes, and pads_ would hold it twice.
        if (SDL_GameControllerFromInstanceID(id)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads_.push_back(pad);
    }
}

// Takes an instance id, not a device index. It returns right after the erase, which invalidates
// the iterator.
void SdlInputSource::closeController(std::int32_t instance) {
    for (auto it = pads_.begin(); it != pads_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instance) {
            SDL_GameControllerClose(*it);
            pads_.erase(it);
            return;
        }
    }
}

// With no press under way it sends nothing. Releases that do arrive afterwards are ignored by
// translate, because the finger is no longer listed and the button count is already 0.
void SdlInputSource::releaseAll(std::vector<InputEvent>& out) {
    if (fingers_.empty() && mouseButtons_ == 0) return;
    fingers_.clear();
    mouseButtons_ = 0;
    // The release is placed where the press began, as pointer movement is not followed here.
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
            // Closing the last window can bring both SDL_QUIT and the window's own close event, so
            // a reader may get Quit twice.
            out.push_back({Type::Quit, {}, {}});
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    out.push_back({Type::Quit, {}, {}});
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_HIDDEN:
                case SDL_WINDOWEVENT_MINIMIZED:
                    // Minimising a window can also take its focus, so several Suspends may come in
                    // a row.
                    out.push_back({Type::Suspend, {}, {}});
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touch also arrives as mouse events: the finger events below count instead.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Any button presses; the press lasts until the last held button lets go.
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int before = mouseButtons_;
            // The floor matters after releaseAll: a late release would otherwise leave -1, and the
            // next press would fail the test for being the first.
            mouseButtons_ = std::max(0, mouseButtons_ + (down ? 1 : -1));
            // Left down (0 to 1) passes, right down (1 to 2) stops at the first test, left up (2
            // to 1) at the second, and right up (1 to 0) passes. A release with nothing held stops
            // at the first.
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
            // Skips a finger that goes down twice or lifts without being known; the latter also
            // keeps erase from being given end().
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
            // At 0.25 across a window 800 wide this gives 200, the same terms as a mouse position.
            const Vec2 at = toViewport({e.tfinger.x * static_cast<float>(g.width),
                                        e.tfinger.y * static_cast<float>(g.height)});
            if (down) lastPress_ = at;
            out.push_back({down ? Type::PointerDown : Type::PointerUp, at, {}});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held arrow therefore moves the focus once, and a held space sends a single
            // ActionDown.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode key = e.key.keysym.sym;
            if (key == SDLK_SPACE || key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                out.push_back({down ? Type::ActionDown : Type::ActionUp, {}, {}});
                break;
            }
            if (!down) break;
            if (key == SDLK_F11) {
                if (window_) window_->toggleFullscreen();
                out.push_back({Type::ToggleFullscreen, {}, {}});
            } else if (const auto command = commandForKey(key)) {
                out.push_back({*command, {}, {}});
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
                out.push_back({down ? Type::ActionDown : Type::ActionUp, {}, {}});
            } else if (down) {
                if (const auto command = commandForPadButton(e.cbutton.button))
                    out.push_back({*command, {}, {}});
            }
            break;
        }
        case SDL_CONTROLLERAXISMOTION:
            stickMoved(e.caxis.axis, e.caxis.value, out);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (window_) openControllers();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removed device `which` is an instance id; for an added one it is an index,
            // which the rescan above does not need.
            closeController(e.cdevice.which);
            break;
        default:
            break;
    }
}

}  // namespace tolvaro
