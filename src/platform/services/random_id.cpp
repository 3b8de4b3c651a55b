/*
 * Draws random bytes, writes them as hex and, for a UUID, fixes the version and variant bits
 * before the dashes go in.
 */
#include "platform/services/random_id.hpp"

#include <cctype>
#include <cstdint>
#include <random>
#include <vector>

namespace tolvaro {

namespace {

std::vector<std::uint8_t> randomBytes(int count) {
    std::random_device device;
    std::uniform_int_distribution<int> byte(0, 255);
    // A negative count gives an empty result instead of a huge size.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count > 0 ? count : 0));
    for (auto& b : out) b = static_cast<std::uint8_t>(byte(device));
    return out;
}

std::string hex(const std::vector<std::uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High digit first, so 0x0a becomes "0a" and each byte takes two characters.
        out += digits[b >> 4];
        out += digits[b & 0x0f];
    }
    return out;
}

}  // namespace

std::string randomHex(int bytes) {
    return hex(randomBytes(bytes));
}

std::string randomUuid() {
    std::vector<std::uint8_t> b = randomBytes(16);
    // Sets the high digit to version 4 and keeps the low one: 0xab becomes 0x4b.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0f) | 0x40);
    // The top two bits become binary 10, so this digit is 8, 9, a or b: 0xff becomes 0xbf.
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3f) | 0x80);
    const std::string h = hex(b);
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
           "-" + h.substr(20);
}

// Checks length, dashes and hex digits only; upper case and other version digits pass too.
bool looksLikeUuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (dash ? c != '-' : !std::isxdigit(c)) return false;
    }
    return true;
}

}  // namespace tolvaro
