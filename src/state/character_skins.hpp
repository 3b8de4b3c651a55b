#pragma once

#include <string>

#include "platform/resources/texture.hpp"
#include "state/character_catalogue.hpp"

namespace tolvaro {

class Context;
class GameObject;
class MeshRenderer;
class Random;
class ResourceStore;

/// Lays a character's atlas over the pieces of a ragdoll or a figure.
class CharacterSkins {
  public:
    /// Sets a slot's texture, the cut-out shader and the region as texture scale and offset.
    static void dressSlot(MeshRenderer& renderer, std::size_t slot, const TextureRef& texture,
                          const AtlasRegion& region);
    /// The player's ragdoll in the active scene, wearing `texture` (the face only outside the
    /// menu scene).
    static void dressPlayerRagdoll(Context& ctx, const TextureRef& texture);
    /// One figure piece by the start of its name ("Head", "Body", "Arm", "Leg"); false when the
    /// name begins otherwise.
    static bool dressFigurePiece(GameObject& piece, const TextureRef& texture);
    /// The texture path a figure piece wears: the commentator's under a parent named exactly
    /// "CharacterDaemon", else its own.
    static std::string figureTexturePath(const GameObject& piece, const std::string& ownSkin);
    /// New untextured "Unlit/Texture" materials in slot 0 of the six ragdoll pieces, textured
    /// from the per-piece table when the player's character is one of its four names.
    static void applyPerPieceTextures(Context& ctx);
    /// Whether a figure can wear this character: an atlas among the assets, or one of the
    /// characters textured piece by piece.
    static bool isCharacter(const ResourceStore& resources, const std::string& character);
    /// Draws the commentator's character into the session record; returns the catalogue row.
    static int drawCommentator(Random& random);
};

}  // namespace tolvaro
