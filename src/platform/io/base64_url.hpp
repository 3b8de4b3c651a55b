#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tolvaro {

/// Bytes as text that travels in links, commands and chat unchanged: the URL-safe base 64
/// alphabet (A-Z a-z 0-9 - _), no padding.
class Base64Url {
  public:
    static std::string encode(std::string_view bytes);
    /// Nothing for text that is not the canonical encoding of some bytes: a character outside
    /// the alphabet, a length no encoding has, or unused low bits that are not zero (so each
    /// byte string has exactly one text, and no changed character decodes to the same bytes).
    static std::optional<std::string> decode(std::string_view text);
};

}  // namespace tolvaro
