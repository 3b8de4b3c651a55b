#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/application.hpp"
#include "app/build_info.hpp"
#include "app/quit_signal.hpp"

int main(int argc, char** argv) {
    // The desktop matches the window to the game's desktop entry, and so to its icon, by this
    // class; set before any thread starts, unless the player set it.
    setenv("SDL_VIDEO_X11_WMCLASS", tolvaro::BuildInfo::appId(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", tolvaro::BuildInfo::appId(), 0);
    // The game takes no typed text, so the X keyboard's table of compose sequences (dead
    // keys), which the window would parse as it opens, is left empty: about a tenth of the
    // start. Likewise before any thread, and never over the player's own setting.
    setenv("XCOMPOSEFILE", "/dev/null", 0);
    std::vector<std::string> args(argv + 1, argv + argc);
    tolvaro::Options options;
    try {
        options = tolvaro::Options::parse(args);
    } catch (const tolvaro::UsageError& e) {
        std::fprintf(stderr, "tolvaro: %s\n", e.what());
        return 2;
    }
    tolvaro::QuitSignal::install();
    tolvaro::Application app(std::move(options));
    return app.run();
}
