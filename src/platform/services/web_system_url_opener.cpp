// The browser's half of SystemUrlOpener, built instead of system_url_opener.cpp: there are no
// programs to start, so an address opens in a new tab.
#include <emscripten.h>

#include "platform/core/log.hpp"
#include "platform/services/system_url_opener.hpp"

// JavaScript inside: clang-format would split its === operators.
// clang-format off
// A new tab with no way back to the game's page, once the player's gesture allows it (see
// page.js). With noopener the browser answers null even when the tab opens, so only an
// exception counts as refused.
EM_JS(int, tolvaro_open_tab, (const char* url), {
    var address = UTF8ToString(url);
    function open() {
        window.open(address, "_blank", "noopener,noreferrer");
    }
    try {
        if (typeof Module.tolvaroWithGesture == "function") {
            Module.tolvaroWithGesture(open);
        } else {
            open();
        }
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

namespace tolvaro {

SystemUrlOpener::SystemUrlOpener(Log& log, bool launchPrograms, std::string command)
    : UrlOpener(log), launch_(launchPrograms), command_(std::move(command)) {}

SystemUrlOpener::~SystemUrlOpener() = default;

bool SystemUrlOpener::launch(const std::string& url) {
    if (!launch_) return true;
    if (tolvaro_open_tab(url.c_str()) == 0) {
        log().warning("open url: the browser did not open a tab");
        return false;
    }
    return true;
}

void SystemUrlOpener::reap() {}

void SystemUrlOpener::waitForAll() {}

}  // namespace tolvaro
