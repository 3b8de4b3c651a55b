/*
 * Picks the folders for saves and logs by trying sources in order: the override (data folder
 * only), the XDG variable, the home folder, and finally the current directory. Nothing is created
 * or checked on disk.
 */
#include "platform/io/data_folder.hpp"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace tolvaro {

namespace {

constexpr const char* kAppFolder = "tolvaro";

// A variable set to an empty string counts as unset, so callers may read the first character of a
// result.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

// Drops trailing slashes first: "/data//" gives "/data/tolvaro", while "/" is kept and gives
// "/tolvaro".
std::string join(std::string base, const std::string& tail) {
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    if (base != "/") base += '/';
    return base + tail;
}

std::optional<std::string> homeFolder() {
    if (auto home = environment("HOME")) return home;
    // Services and some sandboxes run without HOME; the account database still knows it.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return std::string(entry->pw_dir);
    }
    return std::nullopt;
}

// $<variable>/tolvaro, else $HOME/<fallback>/tolvaro.
std::string xdgFolder(const char* variable, const char* fallback) {
    // A relative XDG path is invalid and must be ignored.
    if (auto xdg = environment(variable); xdg && xdg->front() == '/') return join(*xdg, kAppFolder);
    if (auto home = homeFolder()) return join(*home, std::string(fallback) + "/" + kAppFolder);
    return join(".", kAppFolder);
}

}  // namespace

std::string resolveDataFolder(const std::optional<std::string>& overrideDir) {
    // Used exactly as given, relative or not, without adding the app folder.
    if (overrideDir && !overrideDir->empty()) return *overrideDir;
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}

std::string resolveStateFolder() {
    return xdgFolder("XDG_STATE_HOME", ".local/state");
}

}  // namespace tolvaro
