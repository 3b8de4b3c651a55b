/*
 * Textures the pieces of ragdolls and figures in one of two ways. With an atlas, all pieces share
 * one texture and dressSlot() selects each piece's region of it; with per-piece textures,
 * applyPerPieceTextures() gives each piece a new material and an image of its own. The session
 * record in General links the calls: ActualCharacter picks the per-piece row, and
 * drawCommentator() writes the CharacterDaemon path that figureTexturePath() later reads, so the
 * draw has to come before the figures are dressed.
 */
#include "state/character_skins.hpp"

#include "platform/core/context.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/resources/resource_store.hpp"
#include "state/general.hpp"
#include "state/object_names.hpp"
#include "state/scene_lookup.hpp"
#include "state/scene_names.hpp"

namespace tolvaro {

namespace {

// An object or renderer that the scene lacks is skipped, so one pass can serve scenes with
// different pieces.
void dressNamed(Context& ctx, const char* name, std::size_t slot, const TextureRef& texture,
                const AtlasRegion& region) {
    if (auto* r = findNamedComponent<MeshRenderer>(ctx, name))
        CharacterSkins::dressSlot(*r, slot, texture, region);
}

// compare() clips the range to the string's length, so a name shorter than the prefix just fails
// to match.
bool startsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

void CharacterSkins::dressSlot(MeshRenderer& renderer, std::size_t slot, const TextureRef& texture,
                               const AtlasRegion& region) {
    Material* m = renderer.material(slot);
    if (!m) return;  // the piece has fewer slots than the pass dresses: left as it is
    m->mainTexture = texture;
    m->shader = ObjectNames::ShaderCutout;
    // Size and corner together frame the region: Face spans 0.118 to 0.258 across and 0.75 to 0.87
    // up the atlas.
    m->mainTextureScale = region.size;
    m->mainTextureOffset = region.offset;
}

void CharacterSkins::dressPlayerRagdoll(Context& ctx, const TextureRef& texture) {
    using C = CharacterCatalogue;
    if (ctx.activeSceneName() != SceneNames::Intro)
        dressNamed(ctx, ObjectNames::Face, 0, texture, C::Face);
    // Head and body have two dressed sides: slot 1 takes the left region and slot 0 the right.
    // Limbs are dressed in slot 1 only, and the object named by ObjectNames::Player wears the arm
    // region.
    dressNamed(ctx, ObjectNames::Head, 1, texture, C::HeadLeft);
    dressNamed(ctx, ObjectNames::Head, 0, texture, C::HeadRight);
    dressNamed(ctx, ObjectNames::Body, 1, texture, C::BodyLeft);
    dressNamed(ctx, ObjectNames::Body, 0, texture, C::BodyRight);
    dressNamed(ctx, ObjectNames::Arm2, 1, texture, C::Arm);
    dressNamed(ctx, ObjectNames::Player, 1, texture, C::Arm);
    dressNamed(ctx, ObjectNames::Leg1, 1, texture, C::Leg);
    dressNamed(ctx, ObjectNames::Leg2, 1, texture, C::Leg);
}

// Only the direct parent counts; a piece without one, or deeper below the commentator, keeps its
// own skin.
std::string CharacterSkins::figureTexturePath(const GameObject& piece, const std::string& ownSkin) {
    const GameObject* parent = piece.parent();
    if (parent && parent->name() == ObjectNames::CharacterDaemon) return General::CharacterDaemon;
    return ownSkin;
}

// The result speaks of the name alone: a recognised piece without a renderer still returns true.
// Unlike the ragdoll, a figure's head and body get a single region, in slot 0.
bool CharacterSkins::dressFigurePiece(GameObject& piece, const TextureRef& texture) {
    using C = CharacterCatalogue;
    auto* r = piece.getComponent<MeshRenderer>();
    const std::string& name = piece.name();
    std::size_t slot = 0;
    const AtlasRegion* region = nullptr;
    if (startsWith(name, "Head")) {
        region = &C::Face;
    } else if (startsWith(name, "Body")) {
        region = &C::BodyFigure;
    } else if (startsWith(name, "Arm")) {
        slot = 1;
        region = &C::Arm;
    } else if (startsWith(name, "Leg")) {
        slot = 1;
        region = &C::Leg;
    }
    if (!region) return false;
    if (r) dressSlot(*r, slot, texture, *region);
    return true;
}

void CharacterSkins::applyPerPieceTextures(Context& ctx) {
    static constexpr const char* kPieces[] = {ObjectNames::Head, ObjectNames::Body,
                                              ObjectNames::Arm2, ObjectNames::Player,
                                              ObjectNames::Leg1, ObjectNames::Leg2};
    MeshRenderer* renderers[6] = {};
    for (int i = 0; i < 6; ++i) {
        renderers[i] = findNamedComponent<MeshRenderer>(ctx, kPieces[i]);
        // All six pieces are needed: if one is missing, the pass ends before any texture is set.
        if (!renderers[i]) return;
        // Replacing the whole material also drops the scale and offset an atlas pass set in slot
        // 0; a full-image texture must not inherit them. Other slots stay as they are.
        Material fresh;
        fresh.shader = ObjectNames::ShaderUnlitTexture;
        if (renderers[i]->materials.empty()) {
            renderers[i]->materials.push_back(fresh);
        } else {
            renderers[i]->materials[0] = fresh;
        }
    }
    for (const auto& row : CharacterCatalogue::PerPiece) {
        if (General::ActualCharacter != row.character) continue;
        // Same order as kPieces: both arm pieces share one texture and both leg pieces another.
        const std::string_view textures[6] = {row.head, row.body, row.arm,
                                              row.arm,  row.leg,  row.leg};
        for (int i = 0; i < 6; ++i)
            renderers[i]->materials[0].mainTexture =
                ctx.resources().texture(std::string(textures[i]));
        return;
    }
}

// The table comes first because its names, such as "Head Cool", are not asset paths. Anything else
// must exist as an image: "misc/character_cool" is looked up as "misc/character_cool.png".
bool CharacterSkins::isCharacter(const ResourceStore& resources, const std::string& character) {
    for (const auto& row : CharacterCatalogue::PerPiece)
        if (character == row.character) return true;
    // Paths name assets only downward: no climbing out of the asset folders.
    if (character.empty() || character.find("..") != std::string::npos || character[0] == '/')
        return false;
    return !resources.locate(character + ".png").empty();
}

int CharacterSkins::drawCommentator(Random& random) {
    // The 7 is the number of Commentators rows and must change with it. Row 4, for example, stores
    // "monsters/character_grimreeper", and the returned index leads the caller to its figure,
    // "Grim".
    const int r = random.range(0, 7);
    General::CharacterDaemon = std::string(CharacterCatalogue::Commentators[r].atlas);
    return r;
}

}  // namespace tolvaro
