/*
 * Checks when a ChangeMark goes up and enters its queue as objects in a small scene move, change
 * parent or are switched on and off. The fixture binds the mark to a queue and a Probe, then
 * watches Leaf, which sits under Mid and Root, while Other stands apart. Tests change the scene
 * and then look at the mark, the queue or both.
 */
#include "platform/core/change_mark.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "platform/core/scene.hpp"
#include "support/probe.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

class ChangeMarkTest : public ::testing::Test {
  protected:
    ChangeMarkTest() : fx(Probe::registerWith) {
        fx.loadSceneText(R"({"objects": [
          {"name": "Root", "children": [
            {"name": "Mid", "children": [
              {"name": "Leaf", "components": [{"type": "Probe"}]}]}]},
          {"name": "Other", "position": [4, 0, 0]}
        ]})");
        mark.bind(queue, *object("Leaf").getComponent<Probe>());
        mark.watch(object("Leaf"));
    }
    // Inactive objects must be found too, since some cases switch Mid and Leaf off. The result is
    // used without a null check, so the name has to exist in the scene.
    GameObject& object(const char* name) { return *fx.engine->scene().findIncludingInactive(name); }
    // Whether the mark went up since the last look, and only once into the queue.
    bool raisedOnce() {
        const bool raised = mark.raised();
        EXPECT_EQ(queue.size(), raised ? 1u : 0u);
        // The flag and the queue are reset together, so the next case starts with the mark down
        // and out of the queue.
        mark.lower();
        queue.clear();
        return raised;
    }

    EngineFixture fx;
    ChangeMark::Queue queue;
    ChangeMark mark;
};

TEST_F(ChangeMarkTest, RaisedByChangesToTheWatchedObjectOrAnyParentOnly) {
    struct Case {
        const char* change;
        std::function<void()> make;
        bool raised;
    };
    // The order matters, as each case starts from the scene the last one left. Switching Leaf
    // under an inactive Mid changes nothing in effect, so the mark stays down. Other counts as
    // unrelated until Leaf moves under it; from then on Root no longer matters.
    const Case cases[] = {
        {"the object moves",
         [&] {
             object("Leaf").setLocalPosition({1, 0, 0});
         },
         true},
        {"the object moves twice",
         [&] {
             object("Leaf").setPosition({2, 0, 0});
             object("Leaf").setRotation(Quat::eulerZ(30));
         },
         true},
        {"a grandparent moves",
         [&] {
             object("Root").setPosition({0, 3, 0});
         },
         true},
        {"a parent scales",
         [&] {
             object("Mid").setLocalScale({2, 2, 1});
         },
         true},
        {"an unrelated object moves",
         [&] {
             object("Other").setPosition({5, 0, 0});
         },
         false},
        {"a parent goes inactive", [&] { object("Mid").setActive(false); }, true},
        {"the object goes inactive under it", [&] { object("Leaf").setActive(false); }, false},
        {"the object comes back under it", [&] { object("Leaf").setActive(true); }, false},
        {"the parent comes back", [&] { object("Mid").setActive(true); }, true},
        {"the object goes under another parent",
         [&] { object("Leaf").setParent(&object("Other")); }, true},
        {"the old parent moves",
         [&] {
             object("Root").setPosition({0, -3, 0});
         },
         false},
        {"the new parent moves",
         [&] {
             object("Other").setPosition({6, 0, 0});
         },
         true},
        {"the owner raises it", [&] { mark.raise(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_EQ(raisedOnce(), c.raised);
    }
    mark.unwatch();
    // Other is Leaf's parent by now, so this move would raise a mark that was still watching.
    object("Other").setPosition({7, 0, 0});
    EXPECT_FALSE(raisedOnce());
}

TEST_F(ChangeMarkTest, ACopyStartsAfreshAndAReleasedMarkLeavesItsQueue) {
    ChangeMark copy(mark);
    EXPECT_FALSE(copy.watching());
    copy.raise();  // bound to no queue: nothing to tell
    // The fixture's own mark is not in the queue either: binding and watching do not raise it.
    EXPECT_TRUE(queue.empty());

    object("Root").setPosition({1, 1, 0});
    ASSERT_EQ(queue.size(), 1u);
    // Release takes the waiting entry out of the queue and also ends the watch, as the next move
    // shows.
    mark.release();
    EXPECT_TRUE(queue.empty());
    object("Root").setPosition({2, 1, 0});
    EXPECT_TRUE(queue.empty());
}

TEST_F(ChangeMarkTest, TheWatchedObjectMayGoFirst) {
    {
        ChangeMark other;
        other.bind(queue, *object("Leaf").getComponent<Probe>());
        other.watch(object("Mid"));
        // Destroying Root takes Mid and Leaf with it, and so both watched objects and the Probe
        // the marks are bound to. The marks outlive them and must still release and destruct
        // without touching them.
        fx.engine->scene().destroyImmediate(object("Root"));
        fx.step();  // the objects are freed at the end of the frame
        EXPECT_FALSE(other.watching());
    }
    EXPECT_FALSE(mark.watching());
    mark.release();
}

}  // namespace
}  // namespace tolvaro::test
