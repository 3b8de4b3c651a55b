#pragma once

#include <cstdint>
#include <string_view>

namespace tolvaro {

/// The CRC-32 of zlib and PNG (reflected, polynomial 0xEDB88320): any change of up to 32
/// neighbouring bits is always caught.
std::uint32_t crc32(std::string_view bytes);

}  // namespace tolvaro
