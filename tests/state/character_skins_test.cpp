/*
 * Loads small scenes from JSON text, lets CharacterSkins dress their pieces, and reads the
 * materials back from the renderers. Of the two calls that dress a whole ragdoll, one lays regions
 * of a single atlas over chosen slots and the other puts a separate texture into slot 0. The
 * figure calls work on one object at a time. The chosen character and commentator pass through
 * static fields of General, so a test sets them before the call that reads them.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "state/character_skins.hpp"
#include "state/general.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// Six two-slot pieces and a one-slot face, as both scenes carry them.
std::string ragdollScene() {
    std::string objects;
    // Each entry ends in a comma because the face always follows. The Keep shaders let a test tell
    // an untouched slot from a dressed one.
    for (const char* n : {"Player", "Head", "Body", "Arm2", "Leg1", "Leg2"}) {
        objects += std::string(R"({"name": ")") + n +
                   R"(", "components": [{"type": "MeshRenderer", "slots": [{}, {}],
                       "materials": [{"shader": "Keep0"}, {"shader": "Keep1"}]}]},)";
    }
    objects += R"({"name": "face", "components": [{"type": "MeshRenderer"}]})";
    return R"({"objects": [)" + objects + "]}";
}

// Returns a reference into the renderer, so reads see later dressing. Nothing is checked: the
// piece, its MeshRenderer and slot i must exist.
Material& slot(EngineFixture& fx, const char* piece, int i) {
    return fx.find(piece)->getComponent<MeshRenderer>()->materials[i];
}

TEST(CharacterSkinsTest, PlayerRagdollWearsTheAtlasRegionsSlotBySlot) {
    EngineFixture fx;
    fx.loadSceneText(ragdollScene(), "Main");
    auto atlas = std::make_shared<Texture>();
    atlas->path = "misc/character_cool";
    CharacterSkins::dressPlayerRagdoll(fx.engine->context(), atlas);
    // Player takes the same region as Arm2, and both legs share one. Head and Body keep one region
    // size for both slots and shift only the offset: 0 across for slot 1, 0.5 for slot 0.
    const struct {
        const char* piece;
        int slot;
        Vec2 scale, offset;
    } expected[] = {
        {"face", 0, {0.14f, 0.12f}, {0.118f, 0.75f}},  {"Head", 1, {0.12f, 0.12f}, {0, 0.75f}},
        {"Head", 0, {0.12f, 0.12f}, {0.5f, 0.75f}},    {"Body", 1, {0.12f, 0.188f}, {0, 0.5f}},
        {"Body", 0, {0.12f, 0.188f}, {0.5f, 0.5f}},    {"Arm2", 1, {0.12f, 0.188f}, {0.63f, 0.5f}},
        {"Player", 1, {0.12f, 0.188f}, {0.63f, 0.5f}}, {"Leg1", 1, {0.12f, 0.18f}, {0.32f, 0}},
        {"Leg2", 1, {0.12f, 0.18f}, {0.32f, 0}},
    };
    for (const auto& e : expected) {
        const Material& m = slot(fx, e.piece, e.slot);
        EXPECT_EQ(m.mainTexture, atlas) << e.piece << e.slot;
        EXPECT_EQ(m.shader, "Unlit/Transparent Cutout") << e.piece << e.slot;
        EXPECT_EQ(m.mainTextureScale, e.scale) << e.piece << e.slot;
        EXPECT_EQ(m.mainTextureOffset, e.offset) << e.piece << e.slot;
    }
    EXPECT_EQ(slot(fx, "Arm2", 0).shader, "Keep0");  // slots not named are left alone
    EXPECT_EQ(slot(fx, "Leg2", 0).shader, "Keep0");
}

TEST(CharacterSkinsTest, TheMenuSceneLeavesTheFaceAlone) {
    EngineFixture fx;
    fx.loadSceneText(ragdollScene(), "scene_intro");
    CharacterSkins::dressPlayerRagdoll(fx.engine->context(), std::make_shared<Texture>());
    // Only the scene name differs from the test above; the Head check shows that dressing did run.
    EXPECT_EQ(slot(fx, "face", 0).mainTexture, nullptr);
    EXPECT_NE(slot(fx, "Head", 1).mainTexture, nullptr);
}

TEST(CharacterSkinsTest, PerPieceTexturesReplaceSlotZero) {
    EngineFixture fx;
    fx.loadSceneText(ragdollScene(), "Main");
    General::ActualCharacter = "misc/character_cool";
    CharacterSkins::applyPerPieceTextures(fx.engine->context());
    // This character yields no per-piece texture, yet slot 0 still changes shader and ends up with
    // none, while slot 1 keeps its own.
    for (const char* p : {"Head", "Body", "Arm2", "Player", "Leg1", "Leg2"}) {
        EXPECT_EQ(slot(fx, p, 0).shader, "Unlit/Texture") << p;
        EXPECT_EQ(slot(fx, p, 0).mainTexture, nullptr) << p;
        EXPECT_EQ(slot(fx, p, 1).shader, "Keep1") << p;
    }
    General::ActualCharacter = "Head Cool";
    CharacterSkins::applyPerPieceTextures(fx.engine->context());
    auto path = [&](const char* p) {
        const auto& t = slot(fx, p, 0).mainTexture;
        return t ? t->path : std::string("none");
    };
    // "Head Cool" becomes character_cool plus a suffix for the piece, and Player takes the arm's.
    EXPECT_EQ(path("Head"), "character_cool_head");
    EXPECT_EQ(path("Player"), "character_cool_arm");
    EXPECT_EQ(path("Leg1"), "character_default_leg");  // no leg of its own
    EXPECT_EQ(path("Leg2"), "character_default_leg");
}

TEST(CharacterSkinsTest, FigurePiecesByNameAndTheCommentatorsParent) {
    EngineFixture fx;
    fx.loadSceneText(R"({"objects": [
      {"name": "CharacterDaemon", "children": [{"name": "HeadX"}]},
      {"name": "CharacterDaemonBox", "children": [{"name": "Head2"}]},
      {"name": "Figure", "children": [
        {"name": "Body1", "components": [{"type": "MeshRenderer"}]},
        {"name": "Arm_left", "components": [{"type": "MeshRenderer", "slots": [{}, {}], "materials": [{}, {}]}]},
        {"name": "Tail", "components": [{"type": "MeshRenderer"}]}]}]})");
    General::CharacterDaemon = "music/character_punk";
    EXPECT_EQ(CharacterSkins::figureTexturePath(*fx.find("HeadX"), "misc/own"),
              "music/character_punk");
    // The parent's name must match whole: CharacterDaemonBox merely begins with it, so Head2 gets
    // the path passed in.
    EXPECT_EQ(CharacterSkins::figureTexturePath(*fx.find("Head2"), "misc/own"), "misc/own");
    auto tex = std::make_shared<Texture>();
    EXPECT_TRUE(CharacterSkins::dressFigurePiece(*fx.find("Body1"), tex));
    EXPECT_EQ(fx.find("Body1")->getComponent<MeshRenderer>()->materials[0].mainTextureScale,
              (Vec2{0.14f, 0.18f}));
    EXPECT_TRUE(CharacterSkins::dressFigurePiece(*fx.find("Arm_left"), tex));
    EXPECT_EQ(fx.find("Arm_left")->getComponent<MeshRenderer>()->materials[1].mainTextureOffset,
              (Vec2{0.63f, 0.5f}));
    // Tail has a renderer too, so it is the name that gets it refused.
    EXPECT_FALSE(CharacterSkins::dressFigurePiece(*fx.find("Tail"), tex));
}

TEST(CharacterSkinsTest, TheCommentatorDrawCoversAllSevenRows) {
    std::set<std::string> seen;
    // A new generator for each seed makes these 200 separate first draws, about 28 per row if they
    // fall evenly.
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        Random r(seed);
        const int row = CharacterSkins::drawCommentator(r);
        ASSERT_GE(row, 0);
        ASSERT_LT(row, 7);
        seen.insert(General::CharacterDaemon);
    }
    EXPECT_EQ(seen.size(), 7u);
    // The draw writes to General, which outlives the test, so its defaults are put back for
    // whatever runs next in this process.
    General::restoreDefaults();
}

}  // namespace
}  // namespace tolvaro::test
