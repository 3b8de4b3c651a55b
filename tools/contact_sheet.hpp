#pragma once

#include <string>
#include <vector>

#include "tools/texture_sink.hpp"

namespace tolvaro::art {

/// Lays every painted texture out on one labelled review sheet, small ones enlarged.
class ContactSheet final {
  public:
    /// Textures whose path starts with one of `skipPrefixes` are left off.
    static PixelCanvas build(const std::vector<TextureSink::Entry>& entries, int width,
                             const std::vector<std::string>& skipKinds);
    /// Only the entries of the given kind, at 1:1.
    static PixelCanvas buildKind(const std::vector<TextureSink::Entry>& entries, int width,
                                 const std::string& kind);
};

}  // namespace tolvaro::art
