#include <gtest/gtest.h>

#include "platform/input/input_script.hpp"

namespace tolvaro {
namespace {

TEST(InputScriptTest, ReadsPressesReleasesAndClicksByFrame) {
    const InputScript s = InputScript::parse(
        "# a comment\n\n1 down 0.5 0.25\r\n3 up\n10 click Main Camera\n12 dt 0.033\n");
    ASSERT_EQ(s.eventsAt(1).size(), 1u);
    EXPECT_EQ(s.eventsAt(1)[0].type, InputEvent::Type::PointerDown);
    EXPECT_FLOAT_EQ(s.eventsAt(1)[0].position.y, 0.25f);
    EXPECT_EQ(s.eventsAt(3)[0].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(s.eventsAt(10)[0].objectName, "Main Camera");
    EXPECT_EQ(s.eventsAt(11)[0].type, InputEvent::Type::PointerUp);
    float dt = 0;
    EXPECT_TRUE(s.frameTime(12, dt));
    EXPECT_FLOAT_EQ(dt, 0.033f);
    EXPECT_TRUE(s.eventsAt(2).empty());
}

TEST(InputScriptTest, MalformedLinesNameTheirLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 down 0.5\n", "line 1: expected '<frame> down <x> <y>'"},
        {"1 up\n2 jump\n", "line 2: unknown event 'jump'"},
        {"\n\nx down 0 0\n", "line 3: expected a frame number"},
        {"0 up\n", "line 1: expected a frame number"},
        {"4 down 1.5 0\n", "line 1: x and y must lie from 0 to 1"},
        {"4 down nan 0\n", "line 1: expected '<frame> down <x> <y>'"},
        {"5 click\n", "line 1: expected '<frame> click <name>'"},
        {"5\n", "line 1: expected 'down', 'up', 'click' or 'dt'"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::parse(c.text);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(InputScriptTest, SerializedScriptsReadBackTheSame) {
    InputScript s;
    s.add(2, {InputEvent::Type::PointerDown, {0.25f, 0.75f}, {}});
    s.add(9, {InputEvent::Type::PointerUp, {}, {}});
    s.addFrameTime(9, 0.0171f);
    const InputScript back = InputScript::parse(s.serialize());
    EXPECT_EQ(back.serialize(), s.serialize());
    EXPECT_EQ(back.lastFrame(), 9);
}

}  // namespace
}  // namespace tolvaro
