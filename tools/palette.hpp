#pragma once

#include <array>
#include <cstdint>

namespace tolvaro::art {

/// The one 32-colour palette every texture is painted with; canvases store indices into it.
class Palette final {
  public:
    static constexpr int kTransparent = -1;
    static constexpr int kSize = 32;

    /// 0xRRGGBB of a palette index.
    static constexpr std::uint32_t rgb(int index) {
        return kColours[static_cast<std::size_t>(index)];
    }

  private:
    static constexpr std::array<std::uint32_t, kSize> kColours = {
        0xbe4a2f, 0xd77643, 0xead4aa, 0xe4a672, 0xb86f50, 0x733e39, 0x3e2731, 0xa22633,
        0xe43b44, 0xf77622, 0xfeae34, 0xfee761, 0x63c74d, 0x3e8948, 0x265c42, 0x193c3e,
        0x124e89, 0x0099db, 0x2ce8f5, 0xffffff, 0xc0cbdc, 0x8b9bb4, 0x5a6988, 0x3a4466,
        0x262b44, 0x181425, 0xff0044, 0x68386c, 0xb55088, 0xf6757a, 0xe8b796, 0xc28569,
    };
};

/// Names for the palette entries, in palette order.
namespace col {
inline constexpr int Brick = 0, Clay = 1, Cream = 2, Tan = 3, Bronze = 4, Umber = 5, Cocoa = 6,
                     Crimson = 7, Red = 8, Orange = 9, Amber = 10, Yellow = 11, Lime = 12,
                     Green = 13, Pine = 14, Abyss = 15, Navy = 16, Blue = 17, Cyan = 18, White = 19,
                     Silver = 20, Steel = 21, Slate = 22, Dusk = 23, Night = 24, Ink = 25,
                     Neon = 26, Plum = 27, Mauve = 28, Pink = 29, Peach = 30, Fawn = 31;
inline constexpr int None = Palette::kTransparent;
}  // namespace col

}  // namespace tolvaro::art
