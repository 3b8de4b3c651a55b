/*
 * Writes a screen of focusable buttons as scene JSON, sends key and pointer events through the
 * engine and checks which button then holds the focus and which objects were pressed. The fixture
 * loads the screen and runs one step, and its key helper runs another after each event, so the
 * focus is read once the engine has dealt with the key. Presses are counted by a small component
 * placed on the buttons and on the play field.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/engine/engine.hpp"
#include "platform/physics/collider_picker.hpp"
#include "support/test_support.hpp"

namespace tolvaro::test {
namespace {

// Counts pointer-down calls, which lets a test see where an action key ended up. It must be
// registered before the scene is loaded, as the JSON refers to it by name.
class PressCounter final : public ComponentOf<PressCounter> {
  public:
    void onPointerDown() override { ++presses; }
    int presses = 0;
};

// A screen of buttons: a row of three, one below the middle, a hidden one and one out of view;
// a dialog's two buttons come in a higher layer when asked.
std::string screen(bool withDialog) {
    // The collider is 2 by 1 before scaling, so a scale of 0 leaves a button that is active and in
    // view but has no area.
    auto button = [](const char* name, float x, float y, int layer, bool isDefault,
                     float scale = 1) {
        return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) +
               ", " + std::to_string(y) + R"(, 0], "scale": [)" + std::to_string(scale) + ", " +
               std::to_string(scale) +
               R"(, 1], "components": [{"type": "BoxCollider2D", "size": [2, 1], "isTrigger": true},
                {"type": "PressCounter"},
                {"type": "Focusable", "layer": )" +
               std::to_string(layer) + R"(, "isDefault": )" + (isDefault ? "true" : "false") +
               "}]}";
    };
    std::string objects = R"({"name": "Main Camera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 5}]},
        {"name": "field", "components": [{"type": "KeyboardPressTarget"}, {"type": "PressCounter"}]},)";
    // "right" sits half a unit higher than "middle", and "below" half a unit to its right, so the
    // moves between them are not along straight lines. "parked" at height 40 is far outside a
    // camera of size 5.
    objects += button("left", -4, 2, 0, false) + "," + button("middle", 0, 2, 0, true) + "," +
               button("right", 4, 2.5f, 0, false) + "," + button("below", 0.5f, -2, 0, false) +
               "," + button("shrunk", 0, -4, 0, false, 0) + "," + button("parked", 0, 40, 0, false);
    // The default button is listed second, so finding the focus on it shows that the isDefault
    // mark decides and not the order.
    if (withDialog)
        objects += "," + button("yes", -2, 0, 5, false) + "," + button("no", 2, 0, 5, true);
    return R"({"objects": [)" + objects + "]}";
}

struct FocusFixture : EngineFixture {
    explicit FocusFixture(bool withDialog = false)
        : EngineFixture([](ComponentRegistry& r) { r.add<PressCounter>("PressCounter"); }) {
        engine->setPicker(&picker);
        loadSceneText(screen(withDialog));
        step();
    }
    // Each key gets a step of its own, so two presses in a row are never handled in the same one.
    void key(InputEvent::Type type) {
        engine->inject({type, {}, {}});
        step();
    }
    // An empty name means that nothing has the focus.
    std::string focused() {
        GameObject* o = engine->focus().focused(engine->scene());
        return o ? o->name() : "";
    }
    // The named object must exist and carry a PressCounter, since neither lookup is checked.
    int presses(const char* name) { return find(name)->getComponent<PressCounter>()->presses; }
    ColliderPicker picker;
};

TEST(FocusNavigatorTest, ArrowsMoveToTheNearestButtonInTheirDirection) {
    using T = InputEvent::Type;
    FocusFixture fx;
    EXPECT_EQ(fx.focused(), "middle");
    const struct {
        T key;
        const char* to;
    } moves[] = {
        {T::NavigateRight, "middle"},  // the first key only shows where the focus is
        {T::NavigateRight, "right"},  {T::NavigateRight, "right"},  // nothing further right
        {T::NavigateLeft, "middle"},  {T::NavigateLeft, "left"},   {T::NavigateDown, "below"},
        {T::NavigateDown, "below"},  // the shrunk button below takes no focus
        {T::NavigateUp, "middle"},    {T::NavigateUp, "middle"},  // the parked one is out of view
    };
    int step = 0;
    // The moves form one path: each starts from the button the previous one reached, so their
    // order in the table matters. The last Up stays on "middle" although the centre of "right" is
    // slightly higher.
    for (const auto& m : moves) {
        SCOPED_TRACE("move " + std::to_string(step++));
        fx.key(m.key);
        EXPECT_EQ(fx.focused(), m.to);
    }
    fx.key(T::ActionDown);
    fx.key(T::ActionUp);
    EXPECT_EQ(fx.presses("middle"), 1);
    // While a button has the focus the action key goes to that button, and the field's
    // KeyboardPressTarget gets nothing.
    EXPECT_EQ(fx.presses("field"), 0);
}

TEST(FocusNavigatorTest, TheOutlineShowsWithKeysAndGoesWithThePointer) {
    FocusFixture fx;
    EXPECT_FALSE(fx.engine->scene().focusOutline().has_value());
    // This first key brings up the outline without moving the focus, which is why the rectangle
    // below is that of "middle" and not "left".
    fx.key(InputEvent::Type::NavigateLeft);
    // Published when a frame is drawn: ask the navigator directly here.
    fx.engine->focus().publish(fx.engine->scene());
    const auto& outline = fx.engine->scene().focusOutline();
    ASSERT_TRUE(outline.has_value());
    // Round the middle button's collider, 2 by 1 at (0, 2).
    EXPECT_FLOAT_EQ((*outline)[0].x, -1);
    EXPECT_FLOAT_EQ((*outline)[0].y, 1.5f);
    // Corner 2 is opposite corner 0: half the collider's size added to the centre gives 0 + 1 and
    // 2 + 0.5, where corner 0 has 0 - 1 and 2 - 0.5.
    EXPECT_FLOAT_EQ((*outline)[2].x, 1);
    EXPECT_FLOAT_EQ((*outline)[2].y, 2.5f);
    fx.pressAt(0.5f, 0.5f);
    fx.step();
    // The navigator is asked to publish again, so that the scene takes over the change made by the
    // pointer.
    fx.engine->focus().publish(fx.engine->scene());
    EXPECT_FALSE(fx.engine->scene().focusOutline().has_value());
}

TEST(FocusNavigatorTest, ADialogTakesTheFocusFromTheScreenBehindIt) {
    using T = InputEvent::Type;
    FocusFixture fx(true);
    EXPECT_EQ(fx.focused(), "no");
    // Pressed twice because the first key only shows the focus on "no"; the second moves it to
    // "yes".
    fx.key(T::NavigateLeft);
    fx.key(T::NavigateLeft);
    EXPECT_EQ(fx.focused(), "yes");
    fx.key(T::NavigateUp);  // the screen's buttons above are not reachable
    EXPECT_EQ(fx.focused(), "yes");
    fx.key(T::ActionDown);
    EXPECT_EQ(fx.presses("yes"), 1);
    // With the dialog gone the screen's default has the focus again.
    fx.find("yes")->setActive(false);
    fx.find("no")->setActive(false);
    fx.step();
    EXPECT_EQ(fx.focused(), "middle");
}

TEST(FocusNavigatorTest, WithoutButtonsOnScreenTheActionKeyPressesThePlayField) {
    FocusFixture fx;
    // "shrunk" and "parked" stay active, but neither can take the focus, so no button is left for
    // the action key.
    for (const char* name : {"left", "middle", "right", "below"}) fx.find(name)->setActive(false);
    fx.step();
    fx.engine->inject({InputEvent::Type::ActionDown, {}, {}});
    fx.step();
    EXPECT_EQ(fx.presses("field"), 1);
}

}  // namespace
}  // namespace tolvaro::test
