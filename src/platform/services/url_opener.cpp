/*
 * Decides whether a web address may leave the game and, if so, passes it on. open() asks
 * problemWith() for the first rule the address breaks; a refused address is logged through
 * printable() and goes no further, an accepted one is logged as it stands and given to the derived
 * class's launch(). The checks build on each other: UTF-8 and control characters come first, then
 * scheme, then host. encodeQueryValue() stands apart from that path.
 */
#include "platform/services/url_opener.hpp"

#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/core/log.hpp"

namespace tolvaro {

namespace {

constexpr std::size_t kLoggedLength = 200;

// Only `text` is folded, so `prefix` must be written in lower case; a text shorter than the prefix
// does not match.
bool startsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::tolower(c) != prefix[i]) return false;
    }
    return true;
}

/// The address as it may appear in the log: control characters escaped, long ones cut.
std::string printable(const std::string& url) {
    std::string out;
    for (std::size_t i = 0; i < url.size() && i < kLoggedLength; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        // Bytes from 0x7f up are escaped one at a time, so text that is not valid UTF-8 can be
        // logged too: the bytes C3 A9 appear as \xc3\xa9.
        if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > kLoggedLength) out += "...";
    return out;
}

/// The first code point at text[i], its length in len; nullopt when the bytes there are not
/// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> decodeUtf8(const std::string& text, std::size_t i, std::size_t& len) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    char32_t cp = 0;
    // The smallest code point that needs this many bytes. C0 AF decodes to 0x2F, below 0x80, and
    // is refused as overlong.
    char32_t least = 0;
    if (b0 < 0x80) {
        len = 1;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Must come before the loop, which reads up to text[i + len - 1].
    if (i + len > text.size()) return std::nullopt;
    // Each following byte adds six bits: E2 80 AE gives 0x2, then 0x80, then 0x202E.
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return cp;
}

/// Characters that show nothing yet change how the rest reads: a right-to-left override makes
/// "moc.elpmaxe" look like another address. C1 controls are refused with them.
bool isHiddenControl(char32_t cp) {
    return (cp >= 0x80 && cp <= 0x9F) || cp == 0x061C || cp == 0x200E || cp == 0x200F ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string UrlOpener::encodeQueryValue(const std::string& text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // A plain char may be negative, which neither isalnum nor the kHex index allows. Encoding
        // goes by bytes: "a b&c" becomes "a%20b%26c".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string UrlOpener::problemWith(const std::string& url) {
    if (url.empty()) return "empty address";
    if (url.size() > kMaxLength) return "longer than " + std::to_string(kMaxLength) + " characters";
    for (std::size_t i = 0, len = 1; i < url.size(); i += len) {
        const auto cp = decodeUtf8(url, i, len);
        if (!cp) return "not valid UTF-8";
        if (isHiddenControl(*cp)) return "text-direction or hidden control character";
    }
    // Bytes are enough here: in valid UTF-8 those of a multi-byte character are all 0x80 or more
    // and match none of these tests.
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return "control character";
        if (c == ' ') return "space";
        // Browsers read a backslash in a web address as a slash, but the host search below stops
        // only at "/", "?" or "#", so the two could disagree about the host.
        if (c == '\\') return "backslash";
    }
    std::size_t hostStart = 0;
    if (startsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (startsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return "only http:// and https:// addresses are opened";
    }
    const std::size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string host = url.substr(
        hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (host.empty()) return "no host";
    if (host.find('@') != std::string::npos) return "user name in address";
    const auto first = static_cast<unsigned char>(host.front());
    // A "[" opens an IPv6 address. A host that starts with a dot, a hyphen or the colon of a port
    // is refused.
    if (!std::isalnum(first) && first != '[') return "malformed host";
    return "";
}

bool UrlOpener::open(const std::string& url) {
    if (const std::string problem = problemWith(url); !problem.empty()) {
        log_.warning("open url refused (" + problem + "): " + printable(url));
        return false;
    }
    // The raw address fits on one log line because problemWith() has refused line breaks and other
    // control characters.
    log_.info("open url: " + url);
    return launch(url);
}

}  // namespace tolvaro
