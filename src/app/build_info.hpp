#pragma once

#include <string>
#include <string_view>

namespace tolvaro {

/// What the build fixed about this program: the project's version and the commit it came from.
struct BuildInfo {
    /// The desktop's name for the game ("studio.tolvaro.Tolvaro"): its desktop entry and icon.
    static const char* appId();
    /// The version of the project, as "0.9.0".
    static std::string_view version();
    /// The commit's short hash, with "-dirty" for uncommitted changes; "unknown" outside git.
    static std::string_view commit();
    /// "tolvaro 0.9.0 (commit 1a2b3c4d5e6f)": what --version prints and the log starts with.
    static std::string versionLine();
};

}  // namespace tolvaro
