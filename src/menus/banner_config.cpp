/*
 * Splits the text into lines, drops comments, and cuts the second remaining line at its commas;
 * too few lines or fields give nullopt.
 */
#include "menus/banner_config.hpp"

#include <vector>

namespace tolvaro {

std::optional<BannerConfig> BannerConfig::parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        // The end of the text closes the last line like a line break. Between CR and LF the piece
        // is empty, so the pair doesn't count as two lines.
        if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
            if (i > start) lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    std::vector<std::string_view> kept;
    for (std::string_view line : lines)
        if (line.rfind("//", 0) != 0 && line.rfind("#", 0) != 0) kept.push_back(line);
    if (kept.size() < 2) return std::nullopt;
    std::vector<std::string_view> fields;
    std::string_view banner = kept[1];
    std::size_t from = 0;
    for (std::size_t i = 0; i <= banner.size(); ++i) {
        if (i == banner.size() || banner[i] == ',') {
            // Empty fields are kept, so "a,,c" still has three and the positions hold.
            fields.push_back(banner.substr(from, i - from));
            from = i + 1;
        }
    }
    if (fields.size() < 3) return std::nullopt;
    return BannerConfig{std::string(fields[1]), std::string(fields[2])};
}

}  // namespace tolvaro
