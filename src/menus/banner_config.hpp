#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvaro {

/// The banner's picture and click-through address, read from the banner server's text file:
/// lines end at CR, LF or both, empty lines are skipped, lines starting with "//" or "#" are
/// comments; of the rest the second line holds comma-separated fields, of which field 1 is the
/// picture's address and field 2 the click-through address, exactly as written.
struct BannerConfig {
    std::string picture;
    std::string target;

    static std::optional<BannerConfig> parse(std::string_view text);
};

}  // namespace tolvaro
