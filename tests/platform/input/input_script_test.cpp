/*
 * Parses input scripts, which are lines of text giving a frame number and an event, and reads back
 * what happens on each frame. Malformed lines must raise an InputScriptError that names the line,
 * and a script built in code must survive being written out and parsed again.
 */
#include <gtest/gtest.h>

#include "platform/input/input_script.hpp"

namespace tolvaro {
namespace {

TEST(InputScriptTest, ReadsPressesReleasesAndClicksByFrame) {
    // The text mixes in a comment, a blank line and a line ending in carriage return and line
    // feed, none of which may disturb the events around them.
    const InputScript s = InputScript::parse(
        "# a comment\n\n1 down 0.5 0.25\r\n3 up\n10 click Main Camera\n12 dt 0.033\n");
    ASSERT_EQ(s.eventsAt(1).size(), 1u);
    EXPECT_EQ(s.eventsAt(1)[0].type, InputEvent::Type::PointerDown);
    EXPECT_FLOAT_EQ(s.eventsAt(1)[0].position.y, 0.25f);
    EXPECT_EQ(s.eventsAt(3)[0].type, InputEvent::Type::PointerUp);
    EXPECT_EQ(s.eventsAt(10)[0].objectName, "Main Camera");
    // Nothing is written for frame 11: the click on frame 10 supplies its own release one frame
    // later.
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
        {"5\n",
         "line 1: expected 'down', 'up', 'click', 'key', 'keydown', 'keyup', 'view' or 'dt'"},
        {"5 key jump\n", "line 1: unknown key 'jump'"},
        {"5 keydown pause\n", "line 1: only 'action' is held"},
        {"5 key\n", "line 1: expected '<frame> key <key>'"},
        {"seed -4\n", "line 1: expected 'seed <N>'"},
        {"3 view 597 400\n", "line 1: expected '<frame> view <width> <height>'"},
        {"3 view 1000 336\n", "line 1: expected '<frame> view <width> <height>'"},
    };
    for (const auto& c : cases) {
        try {
            InputScript::parse(c.text);
            // Reached only if parse accepted the text. It records a failure without leaving the
            // loop, so the other cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(InputScriptTest, KeysAreCommandsByNameAndTheActionKeyCanBeHeld) {
    using T = InputEvent::Type;
    // "key action" is a tap, down on frame 4 and up on frame 5, while "keydown" on frame 8 holds
    // until the "keyup" on frame 20. The seed line has no frame number.
    const InputScript s = InputScript::parse(
        "seed 77\n3 key pause\n4 key action\n8 keydown action\n9 key up\n20 keyup action\n");
    EXPECT_EQ(s.seed(), 77u);
    // Comparing the whole list of types also catches an extra event on the frame.
    auto types = [&](std::int64_t frame) {
        std::vector<T> out;
        for (const InputEvent& e : s.eventsAt(frame)) out.push_back(e.type);
        return out;
    };
    EXPECT_EQ(types(3), std::vector<T>{T::Pause});
    EXPECT_EQ(types(4), std::vector<T>{T::ActionDown});
    EXPECT_EQ(types(5), std::vector<T>{T::ActionUp});
    EXPECT_EQ(types(8), std::vector<T>{T::ActionDown});
    EXPECT_EQ(types(9), std::vector<T>{T::NavigateUp});
    EXPECT_EQ(types(20), std::vector<T>{T::ActionUp});
}

TEST(InputScriptTest, SerializedScriptsReadBackTheSame) {
    InputScript s;
    // The seed needs more than 32 bits, so cutting it short on the way would show.
    s.setSeed(123456789012345ull);
    s.add(1, {InputEvent::Type::ActionDown, {}, {}});
    s.add(1, {InputEvent::Type::Back, {}, {}});
    s.add(3, {InputEvent::Type::NavigateLeft, {}, {}});
    s.add(4, {InputEvent::Type::ActionUp, {}, {}});
    // Added after frame 4 on purpose: events need not be added in frame order.
    s.add(2, {InputEvent::Type::PointerDown, {0.25f, 0.75f}, {}});
    s.addView(3, 597, 336);
    s.add(9, {InputEvent::Type::PointerUp, {}, {}});
    s.addFrameTime(9, 0.0171f);
    const InputScript back = InputScript::parse(s.serialize());
    // Equal texts alone would not reveal a value that serialize leaves out, so the parsed values
    // are checked as well.
    EXPECT_EQ(back.serialize(), s.serialize());
    EXPECT_EQ(back.lastFrame(), 9);
    EXPECT_EQ(back.seed(), 123456789012345ull);
    EXPECT_EQ(back.eventsAt(1).size(), 2u);
    // Two events on one frame must keep the order in which they were added.
    EXPECT_EQ(back.eventsAt(1)[1].type, InputEvent::Type::Back);
    EXPECT_EQ(back.eventsAt(4)[0].type, InputEvent::Type::ActionUp);
    int w = 0, h = 0;
    EXPECT_TRUE(back.viewAt(3, w, h));
    EXPECT_EQ(w, 597);
    EXPECT_EQ(h, 336);
}

}  // namespace
}  // namespace tolvaro
