#pragma once

#include <memory>
#include <vector>

#include "terrain/terrain_piece.hpp"

namespace Karnwell {

/// The live terrain pieces in the order they were added.
class TerrainPool final {
  public:
    /// A corner piece comes just before the piece it leads into.
    std::vector<std::shared_ptr<TerrainPiece>> TerrainPieces;

    void Add(std::shared_ptr<TerrainPiece> piece);
    /// Takes the piece out and destroys its grouping object and markers at once.
    void Remove(const std::shared_ptr<TerrainPiece>& piece);
};

}  // namespace Karnwell
