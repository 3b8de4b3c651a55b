#pragma once

#include <array>
#include <string_view>

#include "platform/core/math.hpp"

namespace tolvaro {

/// A rectangle of a character atlas in normalised coordinates (x from the left, y from the
/// bottom): its lower-left corner and its size.
struct AtlasRegion {
    Vec2 offset;
    Vec2 size;
};

/// The characters and atlas layout that code names. The characters on sale are scene data.
struct CharacterCatalogue {
    static constexpr AtlasRegion Face{{0.118f, 0.75f}, {0.14f, 0.12f}};
    static constexpr AtlasRegion HeadLeft{{0.0f, 0.75f}, {0.12f, 0.12f}};
    static constexpr AtlasRegion HeadRight{{0.5f, 0.75f}, {0.12f, 0.12f}};
    static constexpr AtlasRegion BodyLeft{{0.0f, 0.5f}, {0.12f, 0.188f}};
    static constexpr AtlasRegion BodyRight{{0.5f, 0.5f}, {0.12f, 0.188f}};
    static constexpr AtlasRegion BodyFigure{{0.3f, 0.5f}, {0.14f, 0.18f}};
    static constexpr AtlasRegion Arm{{0.63f, 0.5f}, {0.12f, 0.188f}};
    static constexpr AtlasRegion Leg{{0.32f, 0.0f}, {0.12f, 0.18f}};

    struct Row {
        std::string_view atlas;
        std::string_view figure;
    };
    /// The commentator draw, by index: atlas path and the menu figure that stays.
    static constexpr std::array<Row, 7> Commentators{{
        {"music/character_glam", "Glam"},
        {"music/character_country", "Country"},
        {"music/character_punk", "Punk"},
        {"music/character_grunge", "Grunge"},
        {"monsters/character_grimreeper", "Grim"},
        {"monsters/character_vampiregirl", "Vampire"},
        {"music/character_heavymetal", "HeavyMetal"},
    }};
    static constexpr std::string_view DefaultCharacter = "misc/character_cool";
    static constexpr std::string_view DefaultCommentator = "music/character_heavymetal";

    /// The per-piece textures of the four characters that are not atlases.
    struct PieceTextures {
        std::string_view character;
        std::string_view head, body, arm, leg;
    };
    static constexpr std::array<PieceTextures, 4> PerPiece{{
        {"Head", "character_default_head", "character_default_body", "character_default_arm",
         "character_default_leg"},
        {"Head Cool", "character_cool_head", "character_cool_body", "character_cool_arm",
         "character_default_leg"},
        {"Head Hat", "character_hat_head", "character_hat_body", "character_hat_arm",
         "character_hat_leg"},
        {"Head Zelda", "character_zelda_head", "character_zelda_body", "character_zelda_arm",
         "character_zelda_leg"},
    }};
};

}  // namespace tolvaro
