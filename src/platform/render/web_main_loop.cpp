#include "platform/render/web_main_loop.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

// JavaScript inside: clang-format would split its === operators.
// clang-format off
// The parameter's value as a malloc'd string (the caller frees it), or null when absent.
EM_JS(char*, tolvaro_page_parameter, (const char* name), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var out = _malloc(size);
    if (out) stringToUTF8(value, out, size);
    return out;
});

// Every name and value, each ended by a NUL, malloc'd (a name or value never holds a NUL:
// the browser decodes %00 to one, which the game would refuse anyway).
EM_JS(char*, tolvaro_page_parameter_list, (int* bytes), {
    var nul = String.fromCharCode(0);
    var text = "";
    new URLSearchParams(window.location.search).forEach(function(value, key) {
        text += key.split(nul).join("") + nul + value.split(nul).join("") + nul;
    });
    var size = lengthBytesUTF8(text);
    var out = _malloc(size + 1);
    if (out) {
        stringToUTF8Array(text, HEAPU8, out, size + 1);
        HEAP32[bytes >> 2] = size;
    }
    return out;
});
// The page's address up to its parameters, malloc'd.
EM_JS(char*, tolvaro_page_address, (), {
    var address = window.location.origin + window.location.pathname;
    var size = lengthBytesUTF8(address) + 1;
    var out = _malloc(size);
    if (out) stringToUTF8(address, out, size);
    return out;
});
// clang-format on

namespace tolvaro {

namespace {

constexpr int kTimerFramesPerSecond = 60;

WebMainLoop::Frame& frameFunction() {
    static WebMainLoop::Frame frame;
    return frame;
}

void runFrame() {
    frameFunction()(emscripten_get_now() / 1000.0);
}

std::optional<std::string> takeString(char* raw) {
    if (!raw) return std::nullopt;
    std::string text(raw);
    std::free(raw);
    return text;
}

}  // namespace

void WebMainLoop::start(Frame frame) {
    if (frameFunction()) return;
    frameFunction() = std::move(frame);
    // A positive rate makes emscripten pace the loop with setTimeout instead of animation frames.
    emscripten_set_main_loop(&runFrame, timerRequested() ? kTimerFramesPerSecond : 0, 0);
}

bool WebMainLoop::timerRequested() {
    const std::optional<std::string> value = pageParameter("timer");
    return value && *value != "0" && *value != "false";
}

std::optional<std::string> WebMainLoop::pageParameter(const std::string& name) {
    return takeString(tolvaro_page_parameter(name.c_str()));
}

std::string WebMainLoop::pageAddress() {
    return takeString(tolvaro_page_address()).value_or("");
}

std::vector<std::pair<std::string, std::string>> WebMainLoop::pageParameters() {
    int bytes = 0;
    char* raw = tolvaro_page_parameter_list(&bytes);
    if (!raw) return {};
    const std::string list(raw, static_cast<std::size_t>(bytes));
    std::free(raw);
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t at = 0;
    while (at < list.size()) {
        const std::size_t nameEnd = list.find('\0', at);
        const std::size_t valueEnd = list.find('\0', nameEnd + 1);
        if (nameEnd == std::string::npos || valueEnd == std::string::npos) break;
        out.emplace_back(list.substr(at, nameEnd - at),
                         list.substr(nameEnd + 1, valueEnd - nameEnd - 1));
        at = valueEnd + 1;
    }
    return out;
}

}  // namespace tolvaro
