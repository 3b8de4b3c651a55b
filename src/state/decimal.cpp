/*
 * Parses text from outside the program into a bounded 64-bit integer, reporting failure through an
 * empty optional, not an exception.
 */
#include "state/decimal.hpp"

namespace tolvaro {

std::optional<std::int64_t> parseDecimal(std::string_view text, std::int64_t min,
                                         std::int64_t max) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Eighteen digits stay below 10^18, so the loop cannot overflow 64 bits; leading zeros count
    // towards the limit, and a lone sign ends up empty here.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    if (value < min || value > max) return std::nullopt;
    return value;
}

}  // namespace tolvaro
