#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvaro {

/// Reads a whole decimal number (optional sign, digits, blanks around allowed) that lies within
/// [min, max]; nullopt for anything else.
std::optional<std::int64_t> parseDecimal(std::string_view text, std::int64_t min, std::int64_t max);

inline std::optional<std::int64_t> parseInt16(std::string_view text) {
    return parseDecimal(text, -32768, 32767);
}
inline std::optional<std::int64_t> parseInt32(std::string_view text) {
    return parseDecimal(text, INT32_MIN, INT32_MAX);
}

}  // namespace tolvaro
