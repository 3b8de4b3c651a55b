#include "platform/services/url_opener.hpp"

#include <cctype>
#include <cstdio>

#include "platform/core/log.hpp"

namespace tolvaro {

namespace {

constexpr std::size_t kLoggedLength = 200;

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
        if (c < 0x20 || c == 0x7f) {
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

}  // namespace

std::string UrlOpener::problemWith(const std::string& url) {
    if (url.empty()) return "empty address";
    if (url.size() > kMaxLength) return "longer than " + std::to_string(kMaxLength) + " characters";
    for (const char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) return "control character";
        if (c == ' ') return "space";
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
    if (!std::isalnum(first) && first != '[') return "malformed host";
    return "";
}

bool UrlOpener::open(const std::string& url) {
    if (const std::string problem = problemWith(url); !problem.empty()) {
        log_.warning("open url refused (" + problem + "): " + printable(url));
        return false;
    }
    log_.info("open url: " + url);
    return launch(url);
}

}  // namespace tolvaro
