// The banner server's text file: any bytes parse or are refused; what comes out is one field
// each, and written back as a file of its own it reads the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "menus/banner_config.hpp"
#include "platform/services/url_opener.hpp"

namespace {

bool holdsSeparator(const std::string& field) {
    return field.find_first_of(",\r\n") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto config = tolvaro::BannerConfig::parse(text);
    if (!config) return 0;
    if (holdsSeparator(config->picture) || holdsSeparator(config->target)) __builtin_trap();
    // The link check takes any bytes; an address it lets through has no hidden controls.
    if (tolvaro::UrlOpener::problemWith(config->target).empty() &&
        config->target.find("\xE2\x80\xAE") != std::string::npos)
        __builtin_trap();
    if (text.find(config->picture) == std::string_view::npos ||
        text.find(config->target) == std::string_view::npos)
        __builtin_trap();
    const std::string again = "header\n0," + config->picture + "," + config->target + "\n";
    const auto reread = tolvaro::BannerConfig::parse(again);
    if (!reread || reread->picture != config->picture || reread->target != config->target)
        __builtin_trap();
    return 0;
}
