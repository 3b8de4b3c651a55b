#include "app/build_info.hpp"

// Generated at every build into the build folder, so that only this file follows new commits.
#include "tolvaro_build_info.h"

namespace tolvaro {

const char* BuildInfo::appId() {
    return TOLVARO_APP_ID;
}

std::string_view BuildInfo::version() {
    return TOLVARO_VERSION;
}

std::string_view BuildInfo::commit() {
    return TOLVARO_COMMIT;
}

std::string BuildInfo::versionLine() {
    return "tolvaro " + std::string(version()) + " (commit " + std::string(commit()) + ")";
}

}  // namespace tolvaro
