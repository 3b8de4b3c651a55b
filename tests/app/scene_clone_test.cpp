/*
 * Walks the object trees of three scenes, clones each component and compares the copy with its
 * source by dynamic type, enabled flag and the JSON text of the fields its registered type writes.
 * The recursion passes down a path that names the component in a failure and one counter by
 * reference, which the test checks at the end so that a scene that loaded almost nothing cannot
 * pass.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/json_value.hpp"
#include "platform/core/scene.hpp"
#include "support/test_support.hpp"
#include "terrain/terrain_displayer.hpp"

namespace tolvaro::test {
namespace {

std::string fieldsText(const ComponentRegistry& registry, const Component& c) {
    const ComponentType* type = registry.typeOf(c);
    // Without a registered type both texts are empty and compare equal.
    return type ? valueToJson(type->write(c)).dump() : "";
}

void expectClonesCarryEveryField(const ComponentRegistry& registry, const GameObject& o,
                                 const std::string& path, int& compared) {
    for (const auto& c : o.components()) {
        SCOPED_TRACE(path + " " + (registry.typeOf(*c) ? registry.typeOf(*c)->name : "?"));
        const auto copy = c->clone();
        // A mismatch leaves only this call: the object's remaining components and children are
        // skipped, and the caller goes on with the next sibling.
        ASSERT_EQ(typeid(*copy), typeid(*c));
        EXPECT_EQ(copy->enabled(), c->enabled());
        EXPECT_EQ(fieldsText(registry, *copy), fieldsText(registry, *c));
        // Shared settings lists are the copy's own: changing the copy's leaves the original's.
        if (auto* d = componentCast<Karnwell::TerrainDisplayer>(c.get())) {
            auto* dc = componentCast<Karnwell::TerrainDisplayer>(copy.get());
            if (d->Rules) {
                EXPECT_NE(dc->Rules.get(), d->Rules.get());
            }
            if (d->PrefabRules) {
                EXPECT_NE(dc->PrefabRules.get(), d->PrefabRules.get());
            }
        }
        ++compared;
    }
    for (const auto& child : o.children())
        expectClonesCarryEveryField(registry, *child, path + "/" + child->name(), compared);
}

// Every component of every shipped scene, copied, carries each field its type describes.
TEST(SceneCloneTest, EveryComponentOfTheShippedScenesClonesWithEveryDescribedField) {
    for (const char* scene : {"scene_intro", "Main", "scene_unlock"}) {
        SCOPED_TRACE(scene);
        EngineFixture fx;
        fx.loadScene(scene);
        int compared = 0;
        for (const auto& root : fx.engine->scene().roots())
            expectClonesCarryEveryField(fx.registry, *root, root->name(), compared);
        EXPECT_GT(compared, 20);
    }
}

}  // namespace
}  // namespace tolvaro::test
