#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "platform/render/pixel_layout.hpp"
#include "platform/render/sdl_input_source.hpp"

namespace tolvaro::test {
namespace {

struct LayoutCase {
    int width, height;
    int scale, targetWidth, targetHeight, barLeft, barTop;
};

TEST(PixelLayoutTest, LargestWholeScaleThatFitsBetweenBars) {
    const LayoutCase cases[] = {
        // The default window: 288 high would leave 144 rows of bars; 336 at twice leaves 48.
        {1280, 720, 2, 597, 336, 43, 24},
        {1366, 768, 2, 597, 336, 86, 48},
        {1920, 1080, 3, 597, 336, 64, 36},
        {2560, 1440, 5, 512, 288, 0, 0},  // the laid-out height fills it
        {1152, 864, 3, 384, 288, 0, 0},   // 4:3
        {800, 600, 2, 400, 300, 0, 0},    // 300 high fills it at twice
        // Portrait: a 4:3 picture between bars above and below.
        {720, 1280, 1, 448, 336, 136, 472},
        {1281, 721, 2, 597, 336, 43, 24},   // odd sizes round the width
        {512, 288, 1, 512, 288, 0, 0},      // exactly the target
        {3440, 1440, 5, 512, 288, 440, 0},  // ultrawide: a 16:9 picture between side bars
        {1300, 720, 2, 597, 336, 53, 24},   // a shade wider than 16:9
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const PixelLayout l = PixelLayout::forOutput(c.width, c.height);
        EXPECT_EQ(l.targetHeight, c.targetHeight);
        EXPECT_EQ(l.targetWidth, c.targetWidth);
        EXPECT_EQ(l.scale, c.scale);
        EXPECT_EQ(l.barLeft(), c.barLeft);
        EXPECT_EQ(l.barTop(), c.barTop);
        EXPECT_EQ(l.drawWidth, c.targetWidth * c.scale);
        EXPECT_EQ(l.drawHeight, c.targetHeight * c.scale);
        EXPECT_LE(l.drawX + l.drawWidth, c.width);
        EXPECT_LE(l.drawY + l.drawHeight, c.height);
    }
}

TEST(PixelLayoutTest, TheCommonDesktopsAreCoveredByMostOfTheirHeight) {
    for (const auto& [w, h] : {std::pair{1280, 720}, {1366, 768}, {1920, 1080}, {2560, 1440}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const PixelLayout l = PixelLayout::forOutput(w, h);
        EXPECT_GE(l.drawHeight, 0.85 * h);
        EXPECT_GE(l.scale, 1);
        EXPECT_GE(l.targetHeight, PixelLayout::kTargetHeight);  // never less than laid out
    }
}

TEST(PixelLayoutTest, OutputsSmallerThanTheTargetShrinkIt) {
    const PixelLayout l = PixelLayout::forOutput(320, 180);
    EXPECT_EQ(l.scale, 0);
    EXPECT_EQ(l.targetWidth, 512);
    EXPECT_EQ(l.drawWidth, 320);
    EXPECT_EQ(l.drawHeight, 180);
    EXPECT_EQ(PixelLayout::scaledTarget(1280, 720, 3).outputWidth, 1536);
}

struct ViewportCase {
    WindowGeometry geometry;
    Vec2 point;   // window coordinates
    Vec2 expect;  // viewport
};

TEST(PixelLayoutTest, WindowPointsBecomeViewportPointsInsideTheBars) {
    const WindowGeometry plain{1280, 720, 1280, 720};
    const WindowGeometry hiDpi{1280, 720, 2560, 1440};  // two pixels a point: no bars
    const ViewportCase cases[] = {
        {plain, {43, 24}, {0, 1}},     // upper left of the game area
        {plain, {1237, 696}, {1, 0}},  // lower right
        {plain, {640, 360}, {0.5f, 0.5f}},
        {plain, {0, 0}, {-43.0f / 1194, 1 + 24.0f / 672}},  // in the bars: outside 0..1
        {hiDpi, {0, 0}, {0, 1}},
        {hiDpi, {1280, 720}, {1, 0}},
        {hiDpi, {320, 540}, {0.25f, 0.25f}},
    };
    for (const ViewportCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        const Vec2 v = SdlInputSource(c.geometry).toViewport(c.point);
        EXPECT_NEAR(v.x, c.expect.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expect.y, 1e-5f);
    }
}

SDL_Event mouse(Uint32 type, Uint32 which, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlInputSourceTest, TranslatesPressesKeysAndPadsIntoGameEvents) {
    using T = InputEvent::Type;
    SdlInputSource input(WindowGeometry{1280, 720, 1280, 720});
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_Event padB = pad;
    padB.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    SDL_Event padStart = pad;
    padStart.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    SDL_Event padLeft = pad;
    padLeft.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
    auto stick = [](Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = axis;
        e.caxis.value = value;
        return e;
    };
    auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const std::vector<SDL_Event> events = {
        mouse(SDL_MOUSEBUTTONDOWN, 0, 640, 360),
        mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 640, 360),    // the copy of a touch
        mouse(SDL_MOUSEBUTTONDOWN, 0, 600, 300, SDL_BUTTON_RIGHT),  // still the same press
        mouse(SDL_MOUSEBUTTONUP, 0, 600, 300),
        mouse(SDL_MOUSEBUTTONUP, 0, 128, 648, SDL_BUTTON_RIGHT),  // the last button lets go
        finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f),
        finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f),  // a second finger joins the same press
        finger(SDL_FINGERUP, 7, 0.5f, 0.5f),    // the first lifts: the second still holds
        finger(SDL_FINGERUP, 9, 0.2f, 0.2f),    // a finger never seen going down
        finger(SDL_FINGERUP, 8, 0.1f, 0.9f),    // the last finger lets go
        key(SDL_KEYDOWN, SDLK_SPACE),
        key(SDL_KEYDOWN, SDLK_SPACE, true),  // auto-repeat
        key(SDL_KEYUP, SDLK_SPACE),
        key(SDL_KEYDOWN, SDLK_RETURN),
        key(SDL_KEYDOWN, SDLK_ESCAPE),
        key(SDL_KEYDOWN, SDLK_F11),
        key(SDL_KEYDOWN, SDLK_a),
        key(SDL_KEYDOWN, SDLK_p),
        key(SDL_KEYDOWN, SDLK_m),
        key(SDL_KEYDOWN, SDLK_UP),
        key(SDL_KEYUP, SDLK_UP),  // only the press moves the focus
        key(SDL_KEYDOWN, SDLK_RIGHT),
        pad,
        padB,
        padStart,
        padLeft,
        stick(SDL_CONTROLLER_AXIS_LEFTY, 30000),
        stick(SDL_CONTROLLER_AXIS_LEFTY, 31000),  // held: one step only
        stick(SDL_CONTROLLER_AXIS_LEFTY, 100),
        stick(SDL_CONTROLLER_AXIS_LEFTY, 30000),  // pushed again
        stick(SDL_CONTROLLER_AXIS_LEFTX, -20000),
        window(SDL_WINDOWEVENT_FOCUS_LOST),
        window(SDL_WINDOWEVENT_MINIMIZED),
        window(SDL_WINDOWEVENT_FOCUS_GAINED),  // going on waits for the player
        quit,
    };
    std::vector<InputEvent> out;
    for (const SDL_Event& e : events) input.translate(e, out);
    const std::vector<T> types = {
        T::PointerDown, T::PointerUp,    T::PointerDown,   T::PointerUp,        T::ActionDown,
        T::ActionUp,    T::ActionDown,   T::Back,          T::ToggleFullscreen, T::Pause,
        T::Mute,        T::NavigateUp,   T::NavigateRight, T::ActionDown,       T::Back,
        T::Pause,       T::NavigateLeft, T::NavigateDown,  T::NavigateDown,     T::NavigateLeft,
        T::Suspend,     T::Suspend,      T::Quit};
    ASSERT_EQ(out.size(), types.size());
    for (std::size_t i = 0; i < types.size(); ++i)
        EXPECT_EQ(static_cast<int>(out[i].type), static_cast<int>(types[i])) << "event " << i;
    EXPECT_NEAR(out[0].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(out[1].position.x, (128.0f - 43) / 1194, 1e-5f);
    EXPECT_NEAR(out[1].position.y, 1 - (648.0f - 24) / 672, 1e-5f);
    // Fingers report fractions of the window: (0.1, 0.9) lies in the left bar, near the bottom.
    EXPECT_NEAR(out[3].position.x, (0.1f * 1280 - 43) / 1194, 1e-5f);
    EXPECT_NEAR(out[3].position.y, 1 - (0.9f * 720 - 24) / 672, 1e-5f);
}

TEST(SdlInputSourceTest, ReleasingEverythingEndsAHeldPressOnce) {
    using T = InputEvent::Type;
    SdlInputSource input(WindowGeometry{1280, 720, 1280, 720});
    std::vector<InputEvent> out;
    input.releaseAll(out);
    EXPECT_TRUE(out.empty()) << "nothing was held";
    input.translate(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f), out);
    input.translate(finger(SDL_FINGERDOWN, 4, 0.9f, 0.9f), out);
    input.releaseAll(out);
    input.releaseAll(out);
    // The fingers' own releases, arriving late, end nothing more; a new touch is a new press.
    input.translate(finger(SDL_FINGERUP, 3, 0.5f, 0.5f), out);
    input.translate(finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, T::PointerDown);
    EXPECT_EQ(out[1].type, T::PointerUp);
    EXPECT_NEAR(out[1].position.x, 0.5f, 1e-5f) << "where the press began";
    EXPECT_EQ(out[2].type, T::PointerDown);
}

}  // namespace
}  // namespace tolvaro::test
