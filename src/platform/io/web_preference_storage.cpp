#include "platform/io/web_preference_storage.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

// JavaScript inside: clang-format would split its === operators.
// clang-format off
// Each call returns a string made with malloc (freed by the caller), or null. The first
// character says what happened: "=" value follows, "-" nothing stored, "!" refused and the
// reason follows. localStorage throws when the browser refuses it, even on reads.
EM_JS(char*, tolvaro_storage_call, (int op, const char* key, const char* value), {
    var answer;
    try {
        var storage = window.localStorage;
        if (!storage) throw new Error("no localStorage");
        var name = UTF8ToString(key);
        if (op == 0) {
            var stored = storage.getItem(name);
            answer = stored === null ? "-" : "=" + stored;
        } else if (op == 1) {
            storage.setItem(name, UTF8ToString(value));
            answer = "=";
        } else if (op == 2) {
            var current = storage.getItem(name);
            if (current === null) {
                answer = "-";
            } else {
                var n = 1;
                while (storage.getItem(name + ".corrupt-" + n) !== null) ++n;
                storage.setItem(name + ".corrupt-" + n, current);
                storage.removeItem(name);
                answer = "=" + name + ".corrupt-" + n;
            }
        } else {
            var probe = name + ".probe";
            storage.setItem(probe, "1");
            storage.removeItem(probe);
            answer = "=";
        }
    } catch (e) {
        answer = "!" + (e && e.name ? e.name + ": " : "") + (e && e.message ? e.message : String(e));
    }
    var size = lengthBytesUTF8(answer) + 1;
    var out = _malloc(size);
    if (out) stringToUTF8(answer, out, size);
    return out;
});

EM_JS(void, tolvaro_page_notice, (const char* text), {
    if (typeof Module.tolvaroNotice == "function") Module.tolvaroNotice(UTF8ToString(text));
});
// clang-format on

namespace tolvaro {

namespace {

enum Operation { kRead = 0, kWrite = 1, kQuarantine = 2, kProbe = 3 };

/// The answer's kind ('=', '-', '!', or 0 when JavaScript could not even allocate) and text.
std::pair<char, std::string> call(Operation op, const std::string& key,
                                  const std::string& value = {}) {
    char* raw = tolvaro_storage_call(op, key.c_str(), value.c_str());
    if (!raw) return {'!', "out of memory"};
    std::string answer(raw);
    std::free(raw);
    if (answer.empty()) return {'!', "no answer"};
    return {answer.front(), answer.substr(1)};
}

}  // namespace

WebPreferenceStorage::WebPreferenceStorage(std::string key) : key_(std::move(key)) {
    available_ = call(kProbe, key_).first == '=';
    if (!available_) refused();
}

void WebPreferenceStorage::refused() {
    if (told_) return;
    told_ = true;
    tolvaro_page_notice(kNotKeptNotice);
}

std::optional<std::string> WebPreferenceStorage::read(std::string& errorOut) {
    errorOut.clear();
    auto [kind, text] = call(kRead, key_);
    if (kind == '=') return std::move(text);
    if (kind == '-') return std::nullopt;
    // Refused storage holds nothing this game could reach: start empty, like a first visit.
    refused();
    return std::nullopt;
}

bool WebPreferenceStorage::write(const std::string& contents, std::string& errorOut) {
    errorOut.clear();
    auto [kind, text] = call(kWrite, key_, contents);
    if (kind == '=') return true;
    refused();
    errorOut = "browser storage refused the save (" + text + ")";
    return false;
}

std::optional<std::string> WebPreferenceStorage::quarantine(std::string& errorOut) {
    errorOut.clear();
    auto [kind, text] = call(kQuarantine, key_);
    if (kind == '=') return "localStorage:" + text;
    if (kind == '-') return std::nullopt;
    errorOut = "browser storage refused (" + text + ")";
    return std::nullopt;
}

}  // namespace tolvaro
