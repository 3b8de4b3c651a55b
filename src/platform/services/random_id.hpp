#pragma once

#include <string>

namespace tolvaro {

/// Identifiers drawn from the operating system's entropy, never from the game's seeded sources
/// (drawing them there would change every seeded run).

/// A random version-4 UUID in lower-case hex, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string randomUuid();
/// `bytes` random bytes as lower-case hex.
std::string randomHex(int bytes);
/// Whether `text` has the shape randomUuid() makes.
bool looksLikeUuid(const std::string& text);

}  // namespace tolvaro
