/*
 * Builds small scenes from JSON and checks lookup, copying, destruction, reparenting, scene
 * changes and the order of lifecycle calls. The Probe components write each call they get to one
 * static journal, which the tests clear and compare, so the order of entries is the order of
 * calls. Loading or activating wakes a component at once, while start, update and late update need
 * a frame step; many tests therefore read the journal before and after stepping.
 */
#include <gtest/gtest.h>

#include "platform/core/active_components.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_error.hpp"
#include "platform/render/text_label.hpp"
#include "support/probe.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

class SceneTest : public ::testing::Test {
  protected:
    // The journal is static and would otherwise carry entries over from the test before.
    SceneTest() : fx(Probe::registerWith) { Probe::journal.clear(); }
    EngineFixture fx;
    Scene& scene() { return fx.engine->scene(); }
};

// "Inner" is active itself and hidden only by its parent, and "Twin" appears at two depths, so
// lookups by state and by duplicate name both have something to find.
constexpr const char* kTree = R"({
  "objects": [
    {"name": "Canvas", "children": [
      {"name": "CharacterDaemon", "children": [
        {"name": "Dialog", "children": [{"name": "character_name"}]}]},
      {"name": "Hidden", "active": false, "children": [{"name": "Inner"}]},
      {"name": "Twin", "position": [1, 0, 0]}]},
    {"name": "Twin", "position": [2, 0, 0]},
    {"name": "Off", "active": false}
  ]
})";

TEST_F(SceneTest, FindsActiveObjectsByExactNameAndByPath) {
    fx.loadSceneText(kTree);
    EXPECT_NE(scene().find("character_name"), nullptr);
    // A path may begin at any object, not only at a root: CharacterDaemon is itself a child of
    // Canvas. From there on every step must be a direct child.
    EXPECT_NE(scene().find("CharacterDaemon/Dialog/character_name"), nullptr);
    EXPECT_NE(scene().find("Canvas/CharacterDaemon/Dialog"), nullptr);
    EXPECT_EQ(scene().find("CharacterDaemon/character_name"), nullptr);  // not a child
    EXPECT_EQ(scene().find("character_Name"), nullptr);                  // case matters
    EXPECT_EQ(scene().find("Off"), nullptr);
    EXPECT_EQ(scene().find("Inner"), nullptr);  // parent inactive
    EXPECT_EQ(scene().find("Hidden/Inner"), nullptr);
    EXPECT_NE(scene().findIncludingInactive("Hidden/Inner"), nullptr);
    EXPECT_EQ(scene().findAll("Twin").size(), 2u);

    // Activating the parent is enough, because Inner's own flag was never off.
    scene().findIncludingInactive("Hidden")->setActive(true);
    EXPECT_NE(scene().find("Inner"), nullptr);
    // Switching off an object hides everything below it, here two levels down.
    scene().find("CharacterDaemon")->setActive(false);
    EXPECT_EQ(scene().find("CharacterDaemon/Dialog/character_name"), nullptr);
}

TEST_F(SceneTest, CopiesAreDeepAndNamedAfterTheOriginal) {
    fx.loadSceneText(R"({"objects": [
      {"name": "coin", "scale": [2, 2, 1], "components": [
        {"type": "Probe", "tag": "c", "number": 7}, {"type": "TextLabel", "text": "7"}],
       "children": [{"name": "glint", "position": [0, 1, 0]}]}]})");
    GameObject* coin = scene().find("coin");
    GameObject& copy = scene().instantiate(*coin, {10, 3, 0}, Quat::identity());
    EXPECT_EQ(copy.name(), "coin(Clone)");
    EXPECT_EQ(copy.position(), (Vec3{10, 3, 0}));
    EXPECT_EQ(copy.localScale(), (Vec3{2, 2, 1}));
    ASSERT_EQ(copy.children().size(), 1u);
    EXPECT_EQ(copy.children()[0]->name(), "glint");
    // The child keeps its local position (0, 1, 0); the copy's scale of 2 makes that 2 units up,
    // so y is 3 + 2 = 5.
    EXPECT_EQ(copy.children()[0]->position(), (Vec3{10, 5, 0}));  // scaled by the parent
    ASSERT_NE(copy.getComponent<Probe>(), nullptr);
    EXPECT_EQ(copy.getComponent<Probe>()->number, 7);
    EXPECT_EQ(copy.getComponent<TextLabel>()->text, "7");
    EXPECT_NE(copy.getComponent<Probe>(), coin->getComponent<Probe>());
    // The copy woke at once; it starts with the next frame.
    EXPECT_EQ(Probe::journal.back(), "awake:c");
    Probe::journal.clear();
    fx.step();
    // Two starts, because the original has not been through a frame either: it was only loaded,
    // and both start in this step.
    EXPECT_EQ(std::count(Probe::journal.begin(), Probe::journal.end(), "start:c"), 2);
}

TEST_F(SceneTest, DestroyAtOnceAndAtTheEndOfTheFrame) {
    fx.loadSceneText(R"({"objects": [
      {"name": "now", "components": [{"type": "Probe", "tag": "now"}],
       "children": [{"name": "kid", "components": [{"type": "Probe", "tag": "kid"}]}]},
      {"name": "later", "components": [{"type": "Probe", "tag": "later"}]}]})");
    fx.step();
    GameObject* later = scene().find("later");
    // A weak handle can tell later whether the object was freed, without keeping it alive itself.
    std::weak_ptr<GameObject> laterHandle = later->weak_from_this();

    scene().destroyImmediate(*scene().find("now"));
    EXPECT_EQ(scene().find("now"), nullptr);
    EXPECT_EQ(scene().find("kid"), nullptr);
    // The child goes within the same call, before another frame is stepped. The journal still
    // holds the entries of the first frame, so it is searched and not compared whole.
    EXPECT_NE(std::find(Probe::journal.begin(), Probe::journal.end(), "destroy:kid"),
              Probe::journal.end());

    scene().destroy(*later);
    EXPECT_EQ(scene().find("later"), later);  // still there until the frame ends
    Probe::journal.clear();
    fx.step();
    EXPECT_EQ(scene().find("later"), nullptr);
    // The raw pointer dangles from here on; only the weak handle may still be asked.
    EXPECT_TRUE(laterHandle.expired());
    // It ran its per-frame step in that last frame, then went.
    EXPECT_EQ(Probe::journal,
              (std::vector<std::string>{"update:later", "late:later", "destroy:later"}));
}

TEST_F(SceneTest, KeptObjectsSurviveASceneLoadAndTheRestIsReplaced) {
    fx.loadSceneText(R"({"objects": [
      {"name": "Overlay", "keepAlive": true, "components": [{"type": "Probe", "tag": "kept"}]},
      {"name": "Panel", "components": [{"type": "Probe", "tag": "gone"}]}]})");
    fx.step();
    GameObject* overlay = scene().find("Overlay");
    Probe::journal.clear();
    // Parsing and building by hand changes the scene without stepping a frame, so the journal
    // holds nothing but the teardown and the waking.
    const SceneDefinition next = fx.engine->loader().parse(
        R"({"objects": [{"name": "Fresh", "components": [{"type": "Probe", "tag": "new"}]}]})",
        "next.json", "Next");
    scene().build(next);
    EXPECT_EQ(scene().name(), "Next");
    // The same pointer, so the object itself survived and was not built anew.
    EXPECT_EQ(scene().find("Overlay"), overlay);
    EXPECT_EQ(scene().find("Panel"), nullptr);
    EXPECT_NE(scene().find("Fresh"), nullptr);
    // The old scene is torn down before the new one wakes, and the kept probe is neither destroyed
    // nor woken a second time.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"destroy:gone", "awake:new"}));
}

TEST_F(SceneTest, LifecycleRunsInOrder) {
    fx.loadSceneText(R"({"objects": [
      {"name": "a", "components": [{"type": "Probe", "tag": "a"}]},
      {"name": "b", "components": [{"type": "Probe", "tag": "b"}]},
      {"name": "sleeper", "active": false, "components": [{"type": "Probe", "tag": "z"}]}]})");
    // Loading wakes the active objects in scene order but starts none of them; the inactive
    // "sleeper" is not even woken.
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"awake:a", "awake:b"}));
    fx.step(2);
    // The frame goes phase by phase, not object by object: all starts, then all updates, then all
    // late updates. Starts happen once, so the second frame has none.
    EXPECT_EQ(Probe::journal,
              (std::vector<std::string>{"awake:a", "awake:b", "start:a", "start:b", "update:a",
                                        "update:b", "late:a", "late:b", "update:a", "update:b",
                                        "late:a", "late:b"}));
    Probe::journal.clear();
    scene().findIncludingInactive("sleeper")->setActive(true);
    EXPECT_EQ(Probe::journal, (std::vector<std::string>{"awake:z"}));
}

TEST_F(SceneTest, FrameStepsFollowTheSceneAsItChanges) {
    // The frame keeps its lists of components between frames: every kind of change to the
    // scene must show in the next frame, in scene order.
    fx.loadSceneText(R"({"objects": [
      {"name": "a", "components": [{"type": "Probe", "tag": "a"}]},
      {"name": "b", "components": [{"type": "Probe", "tag": "b"}]},
      {"name": "c", "active": false, "components": [{"type": "Probe", "tag": "c"}]}]})");
    GameObject* a = scene().find("a");
    GameObject* b = scene().find("b");
    GameObject* c = scene().findIncludingInactive("c");
    // Uses up the starts of a and b, so that the frames compared below show only their updates.
    fx.step(1);
    using Journal = std::vector<std::string>;
    // Steps one frame and returns a copy of what it wrote, without the entries that the changes
    // before it made.
    auto frame = [&] {
        Probe::journal.clear();
        fx.step(1);
        return Probe::journal;
    };
    EXPECT_EQ(frame(), (Journal{"update:a", "update:b", "late:a", "late:b"}));

    c->setActive(true);
    EXPECT_EQ(frame(), (Journal{"start:c", "update:a", "update:b", "update:c", "late:a", "late:b",
                                "late:c"}));
    // Scene order is depth first, parent before child: as a child of c, a now runs after both b
    // and c.
    a->setParent(c);
    EXPECT_EQ(frame(), (Journal{"update:b", "update:c", "update:a", "late:b", "late:c", "late:a"}));
    // The probe is disabled while its object is inactive, so activating the object again must not
    // bring it back into the lists. c's probe is disabled too, which leaves the new d and a. d
    // runs first because it sits on c, the parent of a.
    b->setActive(false);
    b->getComponent<Probe>()->setEnabled(false);
    b->setActive(true);
    c->getComponent<Probe>()->setEnabled(false);
    // The tag is set before the component is handed over, so its entries carry the right name from
    // the beginning.
    auto added = std::make_unique<Probe>();
    added->tag = "d";
    c->addComponent(std::move(added));
    EXPECT_EQ(frame(), (Journal{"start:d", "update:d", "update:a", "late:d", "late:a"}));
    // No "start:b" follows, since b had its start in the first frame. Enabling puts it back at its
    // place in scene order, ahead of d.
    b->getComponent<Probe>()->setEnabled(true);
    scene().destroyImmediate(*a);
    EXPECT_EQ(frame(), (Journal{"update:b", "update:d", "late:b", "late:d"}));
}

TEST_F(SceneTest, OperationsByName) {
    fx.loadSceneText(
        R"({"objects": [{"name": "a", "components": [{"type": "Probe", "tag": "a"}]}]})");
    Context& ctx = fx.engine->context();
    GameObject* a = scene().find("a");
    EXPECT_TRUE(ctx.sendMessage(*a, "ping", std::string("Glam")));
    EXPECT_EQ(Probe::journal.back(), "ping(Glam):a");
    EXPECT_FALSE(ctx.sendMessage(*a, "restartGame"));
    EXPECT_TRUE(fx.captured.contains("'a' has no operation 'restartGame'"));
    // Exactly one error, so the call that succeeded logged none.
    EXPECT_EQ(fx.captured.countLevel(LogLevel::Error), 1);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPosition) {
    fx.loadSceneText(R"({"objects": [
      {"name": "Canvas", "position": [10, 0, 0], "scale": [2, 2, 2], "rotation": 90},
      {"name": "rock", "position": [3, 4, 0]}]})");
    GameObject* rock = scene().find("rock");
    // The local values are worked out so that the world ones stay. From Canvas, rock lies at (-7,
    // 4); turned back by 90 degrees that is (4, 7), and halved it is the local position (2, 3.5).
    // The local scale becomes 0.5 to keep the world scale at 1.
    rock->setParent(scene().find("Canvas"));
    EXPECT_NEAR(rock->position().x, 3, 1e-5);
    EXPECT_NEAR(rock->position().y, 4, 1e-5);
    EXPECT_NEAR(rock->lossyScale().x, 1, 1e-6);
    rock->setLocalPosition({1, 0, 0});
    EXPECT_NEAR(rock->position().x, 10, 1e-5);  // turned by 90 degrees and doubled
    EXPECT_NEAR(rock->position().y, 2, 1e-5);
}

TEST(ActiveComponentsPerSceneTest, ScenesAskedInTurnEachKeepTheirOwnList) {
    EngineFixture live(Probe::registerWith), replay(Probe::registerWith);
    live.loadSceneText(R"({"objects": [{"name": "a", "components": [{"type": "Probe"}]}]})");
    replay.loadSceneText(R"({"objects": [{"name": "b", "components": [{"type": "Probe"}]},
        {"name": "c", "components": [{"type": "Probe"}]}]})");
    ActiveComponentsPerScene<Probe, 2> lists;
    // From the second turn on, each scene is asked after the other one was, so a list shared
    // between them would show the wrong size or object.
    for (int turn = 0; turn < 3; ++turn) {
        SCOPED_TRACE(turn);
        // Stops the test before the next line reads element 0 of an empty list.
        ASSERT_EQ(lists.of(live.engine->scene()).size(), 1u);
        EXPECT_EQ(lists.of(live.engine->scene())[0]->gameObject().name(), "a");
        ASSERT_EQ(lists.of(replay.engine->scene()).size(), 2u);
    }
    // A change to one scene shows in its list at once.
    replay.find("b")->setActive(false);
    EXPECT_EQ(lists.of(replay.engine->scene()).size(), 1u);
    EXPECT_EQ(lists.of(live.engine->scene()).size(), 1u);
}

}  // namespace
}  // namespace tolvaro::test
