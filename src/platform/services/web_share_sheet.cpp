#include "platform/services/web_share_sheet.hpp"

#include <emscripten.h>

// JavaScript inside: clang-format would split its === operators.
// clang-format off
// The share sheet and the clipboard both answer later (a promise) and both want the player's
// gesture, so they start when page.js says the gesture allows it.
EM_JS(int, tolvaro_share, (const char* titleText, const char* bodyText, const char* copied), {
    var title = UTF8ToString(titleText);
    var body = UTF8ToString(bodyText);
    var note = UTF8ToString(copied);
    function tell() {
        if (typeof Module.tolvaroNotice == "function") Module.tolvaroNotice(note);
    }
    function copyByHand(text) {
        var area = document.createElement("textarea");
        area.value = text;
        area.setAttribute("readonly", "");
        area.style.position = "fixed";
        area.style.opacity = "0";
        document.body.appendChild(area);
        area.select();
        var ok = false;
        try {
            ok = document.execCommand("copy");
        } catch (e) {
            ok = false;
        }
        document.body.removeChild(area);
        if (ok) tell();
        return ok;
    }
    function copy() {
        var text = title ? title + "\n" + body : body;
        if (navigator.clipboard && typeof navigator.clipboard.writeText == "function") {
            navigator.clipboard.writeText(text).then(tell, function() { copyByHand(text); });
            return 1;
        }
        return copyByHand(text) ? 1 : 0;
    }
    var data = {title : title, text : body};
    var sheet = typeof navigator.share == "function" &&
                (typeof navigator.canShare != "function" || navigator.canShare(data));
    var clipboard = navigator.clipboard && typeof navigator.clipboard.writeText == "function";
    if (!sheet && !clipboard && typeof document.execCommand != "function") return 0;
    function share() {
        if (!sheet) {
            copy();
            return;
        }
        navigator.share(data).catch(function(e) {
            // The player closing the sheet is an answer too; anything else falls back.
            if (!e || e.name != "AbortError") copy();
        });
    }
    if (typeof Module.tolvaroWithGesture == "function") {
        Module.tolvaroWithGesture(share);
    } else {
        share();
    }
    return 1;
});
// clang-format on

namespace tolvaro {

bool WebShareSheet::setText(const std::string& text) {
    const std::size_t newline = text.find('\n');
    const std::string title =
        newline == std::string::npos ? std::string() : text.substr(0, newline);
    const std::string body = newline == std::string::npos ? text : text.substr(newline + 1);
    return tolvaro_share(title.c_str(), body.c_str(), kCopiedNotice) != 0;
}

}  // namespace tolvaro
